#!/usr/bin/env bash
# Builds the libFuzzer targets of the core in build-fuzz/ and runs each one.
#   fuzz.sh [SECONDS]   each target fuzzes for SECONDS (default 60) from its seeds
#   fuzz.sh --smoke     each target runs its seeds and a fixed number of mutations
# New inputs go to build-fuzz/work/TARGET, never into fuzz/corpus. Fails when
# any target finds a crash, a leak or a slow input; the input is kept in
# build-fuzz/artifacts/TARGET/ (emptied at the start of each run) with the
# command that replays it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
targets=(fuzz_text_model fuzz_styler fuzz_xml_document fuzz_formatter fuzz_find)

mode=timed
seconds=60
case "${1:-}" in
  --smoke) mode=smoke ;;
  "") ;;
  *[!0-9]*)
    echo "usage: $0 [SECONDS | --smoke]" >&2
    exit 2 ;;
  *) seconds=$1 ;;
esac

"$top/scripts/install-deps.sh" fuzz

cmake -S "$top/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}"

# One process per target, one after the other: the machine has two cores.
common=(-timeout=25 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1)
if [[ $mode == smoke ]]; then
  common+=(-seed=1 -runs=3000 -max_total_time=60)
else
  common+=(-max_total_time="$seconds")
fi

passed=0
failed=0
for target in "${targets[@]}"; do
  work="$build/work/$target"
  artifacts="$build/artifacts/$target/"
  log="$build/logs/$target.log"
  rm -rf "$artifacts"
  [[ $mode == smoke ]] && rm -rf "$work"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  echo "== $target"
  status=0
  "$build/$target" "${common[@]}" -artifact_prefix="$artifacts" "$work" "$top/fuzz/corpus/$target" \
    >"$log" 2>&1 || status=$?
  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^Done ' "$log" || true
  if [[ $status -ne 0 ]]; then
    failed=$((failed + 1))
    echo "$target FAILED (exit $status); the end of $log:"
    grep -a -E '^\*\*\*|^SUMMARY|ERROR:' "$log" | head -20 || true
    for found in "$artifacts"*; do
      [[ -e $found ]] && echo "replay: $build/$target $found"
    done
  else
    passed=$((passed + 1))
  fi
done

echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
