#!/usr/bin/env bash
# Builds Quillon in Release and times its commands on large generated
# documents against xmllint and grep; the Markdown table goes to
# bench/RESULTS.md.
#   scripts/bench.sh [SIZE_MB...]          default sizes: 1 10 50 200
# BENCH_UNICODE_SIZES (default 50) sizes the UTF-8 catalogue, on which Open,
# Find and colouring are timed.
# BENCH_REPEAT (runs per command, median; default 5) and BENCH_BIG_REPEAT
# (runs for documents of 100 MB and more; default 1) set the repeat counts.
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
QT_QPA_PLATFORM=offscreen "$top/build-bench/bench/quillon-bench" \
  --sizes "${sizes[@]}" --unicode-sizes ${BENCH_UNICODE_SIZES:-50} \
  --repeat "${BENCH_REPEAT:-5}" --big-repeat "${BENCH_BIG_REPEAT:-1}" \
  --output "$top/bench/RESULTS.md"
echo "Results written to $top/bench/RESULTS.md"
