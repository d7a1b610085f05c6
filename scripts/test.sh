#!/usr/bin/env bash
# Installs what is missing, builds Quillon with its tests and runs every test.
# No display is needed: widget tests use Qt's offscreen platform.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" test
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_BUILD_TESTS=ON
cmake --build "$top/build" -j2
(cd "$top/build" && ctest --output-on-failure -j2)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_BUILD_TESTS=ON -DQUILLON_SANITIZE=ON
cmake --build "$top/build-asan" -j2
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$top/build-asan" && ctest --output-on-failure -j2)

# Each fuzz target briefly over its seed corpus, so none of them can rot.
"$top/scripts/fuzz.sh" --smoke
