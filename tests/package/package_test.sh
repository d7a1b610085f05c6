#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh, checks its fields, its
# files and lintian's verdict, then installs it, runs the installed program,
# validates the installed desktop entry and metainfo, and removes it again.
#   package_test.sh SOURCE_DIR WORK_DIR VERSION
# Installing needs root, or sudo without a password; without either, and
# when a quillon package is installed already (it is not replaced), that
# part is skipped: the script exits 77 after the other checks.
set -euo pipefail
top=$1
work=$2
version=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate appstreamcli; do
  if ! command -v "$tool" > /dev/null; then
    echo "FAIL: $tool is missing; scripts/install-deps.sh test installs it" >&2
    exit 1
  fi
done

# --- Build ---------------------------------------------------------------------------
rm -f "$work"/dist/quillon_*.deb
deb=$("$top/scripts/package.sh" "$work/build" "$work/dist" | tail -n 1)
echo "package: $deb"
[[ $(basename "$deb") == "quillon_${version}_$(dpkg --print-architecture).deb" ]] || fail "file name $deb"

# --- Fields --------------------------------------------------------------------------
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == quillon ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Section) == editors ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *"<"*@*">" ]] || fail "Maintainer: $(field Maintainer)"
[[ $(field Description | head -n 1) == "desktop editor for XML files" ]] || fail "Description: $(field Description)"
[[ $(field Description | wc -l) -gt 1 ]] || fail "the description has no extended part"
depends=$(field Depends)
echo "Depends: $depends"
# The package names, without versions.
depended=$(tr ',' '\n' <<< "$depends" | awk '{ print $1 }')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6 libxml2; do
  grep -qx -- "$library" <<< "$depended" || fail "Depends lacks $library"
done

# --- Files: exactly these, none missing and none more ---------------------------------
expected=(
  ./usr/bin/quillon
  ./usr/share/applications/io.github.quillon.Quillon.desktop
  ./usr/share/doc/quillon/changelog.gz
  ./usr/share/doc/quillon/copyright
  ./usr/share/icons/hicolor/scalable/apps/quillon.svg
  ./usr/share/man/man1/quillon.1.gz
  ./usr/share/metainfo/io.github.quillon.Quillon.metainfo.xml
)
for size in 16 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/quillon.png")
done
listing=$(dpkg-deb --contents "$deb")
actual=$(awk '$1 !~ /^d/ { print $NF }' <<< "$listing" | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [[ $actual != "$wanted" ]]; then
  fail "the package's files differ from the expected list:"
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi
if awk '$1 !~ /^d/ && $2 != "root/root" { found = 1 } END { exit !found }' <<< "$listing"; then
  fail "files not owned by root"
fi

unpacked="$work/unpacked"
rm -rf "$unpacked"
dpkg-deb --extract "$deb" "$unpacked"
file "$unpacked/usr/bin/quillon" | grep -q ', stripped' || fail "the program is not stripped: $(file "$unpacked/usr/bin/quillon")"
for gz in "$unpacked"/usr/share/man/man1/quillon.1.gz "$unpacked"/usr/share/doc/quillon/changelog.gz; do
  gzip --test "$gz" || fail "$gz is no gzip file"
done

# --- lintian: no error and no warning (a warning that does not apply to a
# package built outside Debian would be overridden, with the reason) -----------------
echo "lintian:"
if ! lintian --fail-on error,warning --display-info "$deb"; then
  fail "lintian reports errors or warnings"
fi

# --- Install, run, validate, remove ----------------------------------------------------
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if sudo -n true 2> /dev/null; then
    as_root=(sudo -n)
  else
    echo "SKIPPED: installing needs root or sudo without a password" >&2
    ((failures == 0)) && exit 77
    exit 1
  fi
fi
if dpkg-query -W -f='${Status}' quillon 2> /dev/null | grep -q "install ok installed"; then
  echo "SKIPPED: a quillon package is installed on this machine already and is not replaced;" \
    "remove it (dpkg -r quillon) to let this test install the one it built" >&2
  ((failures == 0)) && exit 77
  exit 1
fi

remove() { "${as_root[@]}" dpkg --remove quillon > /dev/null || echo "FAIL: dpkg --remove quillon" >&2; }
trap remove EXIT
"${as_root[@]}" dpkg --install "$deb"

# No display is needed for the version.
shown=$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:99999 /usr/bin/quillon --version) ||
  fail "/usr/bin/quillon --version failed"
echo "/usr/bin/quillon --version: $shown"
[[ $shown == "Quillon $version" ]] || fail "quillon --version printed: $shown"
report=$(desktop-file-validate /usr/share/applications/io.github.quillon.Quillon.desktop 2>&1) ||
  fail "desktop-file-validate failed"
[[ -z $report ]] || fail "desktop-file-validate: $report"
report=$(appstreamcli validate --no-net /usr/share/metainfo/io.github.quillon.Quillon.metainfo.xml 2>&1) ||
  fail "appstreamcli validate failed: $report"
echo "appstreamcli: $report"
# Anything but the success line is a remark to act on.
[[ $(grep -cv -e '^$' -e 'Validation was successful' <<< "$report") -eq 0 ]] || fail "appstreamcli remarks: $report"
man --warnings -l /usr/share/man/man1/quillon.1.gz > /dev/null 2> "$work/man-warnings" || fail "man failed"
[[ ! -s $work/man-warnings ]] || fail "man warns: $(cat "$work/man-warnings")"

trap - EXIT
"${as_root[@]}" dpkg --remove quillon
[[ ! -e /usr/bin/quillon ]] || fail "/usr/bin/quillon is still there after dpkg --remove"

((failures == 0)) || exit 1
echo "package test passed"
