#!/usr/bin/env bash
# Checks that the tracked sources keep the project's layout: the C++ files
# as .clang-format lays them out, and every text file as .editorconfig asks
# (no trailing blanks, no tab indents, no tabs at all in C++ sources, LF line
# ends, a final line break).
#   check-format.sh         reports every file that differs; exits 1 if any does
#   check-format.sh --fix   lets clang-format rewrite the C++ files in place
# Exits 77 (skipped) when clang-format 14, the version the layout was set
# with, is not installed; CLANG_FORMAT names another binary to use.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top" || exit 2

fix=false
case "${1:-}" in
  "") ;;
  --fix) fix=true ;;
  *)
    echo "usage: $0 [--fix]" >&2
    exit 2 ;;
esac

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-format: $top is not a git checkout; nothing to check." >&2
  exit 77
fi

# The folders of the project's own C++ code.
cpp_folders=(app bench dialogs editor fuzz platform tests text tools xmldoc)
# Test fixtures and fuzz seeds hold the bytes they test, whatever they are.
byte_folders=(':!tests/fixtures' ':!fuzz/corpus')

cpp_patterns=("${cpp_folders[@]/%//*.h}" "${cpp_folders[@]/%//*.cpp}")
mapfile -d '' cpp_files < <(git ls-files -z -- "${cpp_patterns[@]}" "${byte_folders[@]}")

formatter=${CLANG_FORMAT:-clang-format}
wanted_major=14
version=$("$formatter" --version 2>/dev/null)
major=$(sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p' <<<"$version")
if [[ -z $major ]]; then
  echo "check-format: $formatter is not installed (Debian: apt-get install clang-format); skipped." >&2
  exit 77
fi
if [[ $major != "$wanted_major" ]]; then
  # Each release lays some code out differently: another version would
  # report, or make, changes that version $wanted_major does not.
  echo "check-format: $formatter is version $major; the layout is set with version $wanted_major; skipped." >&2
  exit 77
fi

if $fix; then
  printf '%s\0' "${cpp_files[@]}" | xargs -0 -n 50 "$formatter" -i
  exit $?
fi

failed=false
# report TITLE LIST: says which files break a rule, when any do.
report() {
  [[ -z $2 ]] && return
  echo "$1:" >&2
  sed 's/^/  /' <<<"$2" >&2
  failed=true
}

# clang-format names each file and line that it would change.
differences=$(printf '%s\0' "${cpp_files[@]}" | xargs -0 -n 50 "$formatter" --dry-run --Werror 2>&1)
status=$?
changed=$(grep -o '^[^:]*\.\(h\|cpp\):[0-9]*:[0-9]*: error: code should be clang-formatted' <<<"$differences" \
  | cut -d: -f1 | sort -u)
report "Files clang-format would change (scripts/check-format.sh --fix changes them)" "$changed"
if [[ $status -ne 0 && -z $changed ]]; then
  report "clang-format failed" "$differences"
fi

report "Files with trailing blanks" "$(git grep -I -l -E '[[:blank:]]+$' -- . "${byte_folders[@]}")"
report "Files indented with tabs" "$(git grep -I -l -P '^ *\t' -- . "${byte_folders[@]}")"
report "C++ files with tabs" "$(git grep -l -P '\t' -- "${cpp_patterns[@]}" "${byte_folders[@]}")"
report "Files with CR LF line ends" "$(git grep -I -l -P '\r$' -- . "${byte_folders[@]}")"
report "Files without a final line break" "$(git grep -I -l -z '' -- . "${byte_folders[@]}" \
  | while IFS= read -r -d '' file; do
      [[ $(tail -c 1 "$file" | od -An -tx1) == *0a* ]] || echo "$file"
    done)"

if $failed; then
  exit 1
fi
echo "check-format: ${#cpp_files[@]} C++ files and every text file are laid out as the project wants."
