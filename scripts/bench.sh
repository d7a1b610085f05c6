#!/usr/bin/env bash
# Builds Quillon in Release and times its commands on large generated
# documents against xmllint and grep; the Markdown table goes to
# bench/RESULTS.md.
#   scripts/bench.sh [SIZE_MB...]          default sizes: 1 10 50 200
# BENCH_UNICODE_SIZES (default 50) sizes the UTF-8 catalogue, on which Open,
# Find and colouring are timed.
# BENCH_REPEAT (runs per measurement, default 5) and BENCH_BIG_REPEAT (runs
# for documents of 100 MB and more, default 5) set the repeat counts.
# BENCH_HUGE_MB (default 1024; 0 for none) sizes the very large document on
# which Open, Save as, Format and Validate run once each.
# BENCH_PAUSE_MB (default 200; 0 for none) sizes the document on which the
# window's longest pause and the time from Esc to idle are measured.
# BENCH_WORK_DIR (default: a fresh folder under /tmp) holds the generated
# files, about 2.2 GB at once with the 1024 MB document; it is removed at
# the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The test set brings xmllint (libxml2-utils), the reference tool.
"$top/scripts/install-deps.sh" test
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF
cmake --build "$top/build-bench" -j2 --target quillon-bench

sizes=("$@")
if [[ ${#sizes[@]} -eq 0 ]]; then
  sizes=(1 10 50 200)
fi
work=$(mktemp -d "${BENCH_WORK_DIR:-/tmp}/quillon-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$top/build-bench/bench/quillon-bench" \
  --sizes "${sizes[@]}" --unicode-sizes ${BENCH_UNICODE_SIZES:-50} \
  --repeat "${BENCH_REPEAT:-5}" --big-repeat "${BENCH_BIG_REPEAT:-5}" \
  --huge-mb "${BENCH_HUGE_MB:-1024}" --pause-mb "${BENCH_PAUSE_MB:-200}" --work-dir "$work" \
  --output "$top/bench/RESULTS.md"
echo "Results written to $top/bench/RESULTS.md"
