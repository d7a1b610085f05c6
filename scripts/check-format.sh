#!/usr/bin/env bash
# Shows, as a diff, what clang-format would change in Quillon's C++ files
# to follow .clang-format; changes nothing.
#   check-format.sh [FILE...]    default: every .cpp and .h file in git
# Exits 1 when some file differs, 0 when none does.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
if ! command -v clang-format > /dev/null; then
  echo "check-format: clang-format is missing (scripts/install-deps.sh test installs it)" >&2
  exit 2
fi

if [[ $# -gt 0 ]]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

differing=0
for file in "${files[@]}"; do
  if ! clang-format --style=file "$file" | diff -u --label "$file" --label "$file (clang-format)" "$file" -; then
    differing=$((differing + 1))
  fi
done
echo "check-format: ${#files[@]} files, $differing would change" >&2
[[ $differing -eq 0 ]]
