#!/usr/bin/env bash
# Prints for real: through CUPS to the cups-pdf virtual printer, then checks
# the PDFs it writes: the job title, one page for a text of exactly n lines
# (n = lines per page), two pages for n + 1, white bands in the Classic
# scheme and black ones in Twilight; a job stopped half way prints nothing.
#   print-test.sh PATH-TO-quillon-drive
# Starts the CUPS daemon when it is not running, adds the printer and makes
# it the default; this needs root. Where that cannot be done the test says
# why and fails.
set -euo pipefail

drive=${1:?usage: print-test.sh PATH-TO-quillon-drive}
top=$(cd "$(dirname "$0")/.." && pwd)
queue=QuillonPDF
outdir=/var/spool/cups-pdf/quillon-test
work=$(mktemp -d)
started_cupsd=
previous_default=

fail() {
    echo "print test: FAILED: $*" >&2
    exit 1
}

cleanup() {
    if [[ -n "$previous_default" && "$previous_default" != "$queue" ]]; then
        lpadmin -d "$previous_default" 2>/dev/null || true
    fi
    if [[ -n "$started_cupsd" ]]; then
        kill "$started_cupsd" 2>/dev/null || true
        wait "$started_cupsd" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# --- What the test needs ------------------------------------------------------------

[[ -x "$drive" ]] || fail "no quillon-drive at $drive"
missing_tools() {
    local tool
    for tool in cupsd lpadmin lpstat pdfinfo pdftoppm; do
        command -v "$tool" >/dev/null 2>&1 || PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" >/dev/null 2>&1 || echo "$tool"
    done
}
export PATH="$PATH:/usr/sbin:/sbin"
if [[ -n "$(missing_tools)" ]]; then
    if [[ $(id -u) -eq 0 ]]; then
        "$top/scripts/install-deps.sh" test
    fi
    [[ -z "$(missing_tools)" ]] ||
        fail "missing $(missing_tools | tr '\n' ' ')(install the test packages: scripts/install-deps.sh test)"
fi
[[ -e /usr/lib/cups/backend/cups-pdf ]] || fail "the cups-pdf printer backend is not installed (printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ -f "$ppd" ]] || ppd=$(find /usr/share/ppd /usr/share/cups -name 'CUPS-PDF*.ppd' 2>/dev/null | head -n 1)
[[ -n "$ppd" && -f "$ppd" ]] || fail "no cups-pdf printer description (PPD) found"

# --- The CUPS daemon ----------------------------------------------------------------

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    [[ $(id -u) -eq 0 ]] || fail "the CUPS daemon is not running and only root can start it"
    mkdir -p /run/cups /var/spool/cups /var/cache/cups /var/log/cups
    # In the foreground, so that this script knows the process it started.
    cupsd -f >"$work/cupsd.log" 2>&1 &
    started_cupsd=$!
    for _ in $(seq 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        kill -0 "$started_cupsd" 2>/dev/null || break
        sleep 0.2
    done
    lpstat -r 2>/dev/null | grep -q "is running" ||
        fail "the CUPS daemon could not be started: $(cat "$work/cupsd.log")"
fi

# --- The PDF printer, writing into a folder of its own -------------------------------

[[ $(id -u) -eq 0 ]] || fail "adding the cups-pdf printer needs root"
mkdir -p "$outdir"
chmod 0755 "$outdir"
rm -f "$outdir"/*.pdf
# cups-pdf reads cups-pdf-NAME.conf for the device cups-pdf:/NAME.
cat >/etc/cups/cups-pdf-$queue.conf <<EOF
Out $outdir
Label 1
EOF
lpadmin -p "$queue" -v "cups-pdf:/$queue" -E -P "$ppd" 2>"$work/lpadmin.log" ||
    fail "lpadmin could not add the printer: $(cat "$work/lpadmin.log")"
previous_default=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
lpadmin -d "$queue" || fail "lpadmin could not make $queue the default printer"
cancel -a "$queue" 2>/dev/null || true

run_drive() {
    QT_QPA_PLATFORM=offscreen "$drive" 2>>"$work/drive.log"
}

layout=$(echo "show print" | run_drive)
echo "$layout"
[[ "$layout" == *"printer \"$queue\""* ]] ||
    fail "the program does not see $queue as the default printer: $layout"
lines_per_page=$(sed -n 's/.* lines per page \([0-9]*\) .*/\1/p' <<<"$layout")
[[ "$lines_per_page" =~ ^[0-9]+$ && "$lines_per_page" -gt 0 ]] || fail "no lines per page in: $layout"

n=$lines_per_page
for count in "$n" "$((n + 1))"; do
    for ((i = 1; i <= count; i++)); do printf '<line number="%d"/>\r\n' "$i"; done >"$work/lines-$count.xml"
done

for ((i = 1; i <= 300 * n; i++)); do printf '<line number="%d"/>\r\n' "$i"; done >"$work/many-lines.xml"

# Three jobs: n lines, n + 1 lines, and the template in the Twilight scheme;
# before them, one of 300 pages stopped by Esc while its pages are drawn.
# A dropped text is unsaved, so the next drop and New ask before replacing it.
output=$(run_drive <<EOF
drop $work/many-lines.xml
cancel after 500
print
show progress
answer question yes
drop $work/lines-$n.xml
print
answer question yes
drop $work/lines-$((n + 1)).xml
print
answer question yes
click New1
click ColourschemeTwilight1
print
show boxes
EOF
)
if grep -v '^box question ' <<<"$output" | grep -q -e '^box ' -e '^error'; then
    fail "printing reported: $output"
fi
grep -q '^progress: "Printing\.\.\.' <<<"$output" ||
    fail "the long job was over before Esc stopped it, or showed no progress: $output"

# cups-pdf names each file after the job title and its job number.
pdfs=()
for _ in $(seq 120); do
    mapfile -t pdfs < <(ls "$outdir" 2>/dev/null | grep '\.pdf$' || true)
    [[ ${#pdfs[@]} -ge 3 ]] && break
    sleep 0.5
done
[[ ${#pdfs[@]} -eq 3 ]] || fail "expected 3 PDFs in $outdir (none for the stopped job), found ${#pdfs[@]}: ${pdfs[*]:-none} ($(lpstat -o 2>&1))"
# The files are complete once every job has left the queue.
for _ in $(seq 60); do
    [[ -z "$(lpstat -o "$queue" 2>/dev/null)" ]] && break
    sleep 0.5
done
mapfile -t pdfs < <(ls "$outdir" | grep '\.pdf$' | sed 's/.*job_\([0-9]*\)\.pdf/\1 &/' | sort -n | cut -d' ' -f2)

pages() { pdfinfo "$outdir/$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }
title() { pdfinfo "$outdir/$1" 2>/dev/null | sed -n 's/^Title: *//p'; }
# The colour of one point of page 1 at 72 dots per inch, as "R G B".
pixel() {
    pdftoppm -r 72 -f 1 -l 1 -x "$2" -y "$3" -W 1 -H 1 "$outdir/$1" 2>/dev/null | tail -c 3 | od -An -tu1 | xargs
}
page_width() { pdfinfo "$outdir/$1" 2>/dev/null | sed -n 's/^Page size: *\([0-9.]*\) x.*/\1/p' | cut -d. -f1; }

for pdf in "${pdfs[@]}"; do
    [[ "$pdf" == AdvMemo_print_job* && "$(title "$pdf")" == *"AdvMemo print job"* ]] ||
        fail "$pdf: the job is not titled \"AdvMemo print job\" ($(title "$pdf"))"
done
[[ "$(pages "${pdfs[0]}")" == 1 ]] || fail "$n lines gave $(pages "${pdfs[0]}") pages, not 1"
[[ "$(pages "${pdfs[1]}")" == 2 ]] || fail "$((n + 1)) lines gave $(pages "${pdfs[1]}") pages, not 2"
[[ "$(pages "${pdfs[2]}")" == 1 ]] || fail "the template gave $(pages "${pdfs[2]}") pages, not 1"

# A point in the first line's band, right of its text: background colour.
x=$(($(page_width "${pdfs[2]}") - 6))
classic=$(pixel "${pdfs[0]}" "$x" 4)
twilight=$(pixel "${pdfs[2]}" "$x" 4)
[[ "$classic" == "255 255 255" ]] || fail "Classic band background is $classic, not white"
[[ "$twilight" == "0 0 0" ]] || fail "Twilight band background is $twilight, not black"

echo "print test: $n lines per page; ${pdfs[*]}: 1, 2 and 1 pages; band background white in Classic, black in Twilight; the stopped job printed nothing"
