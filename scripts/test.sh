#!/usr/bin/env bash
# Installs what is missing, builds Quillon with its tests and runs every test.
# No display is needed: widget tests use Qt's offscreen platform.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" test
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_BUILD_TESTS=ON
cmake --build "$top/build" -j2
cd "$top/build"
ctest --output-on-failure -j2
