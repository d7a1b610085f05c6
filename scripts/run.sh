#!/usr/bin/env bash
# Installs what is missing, builds Quillon and starts it. Needs a display.
# Arguments go to the program: scripts/run.sh some.xml
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" build
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_BUILD_TESTS=OFF
cmake --build "$top/build" -j2 --target quillon
exec "$top/build/app/quillon" "$@"
