#!/usr/bin/env bash
# Installs what is missing, builds Quillon with its tests and runs every test.
# No display is needed: widget tests use Qt's offscreen platform.
# The tests labelled "system" change the machine: one prints through CUPS
# (it starts the daemon, adds a printer and makes it the default), one
# installs and removes the Debian package. They run on CI (CI=true) or when
# asked (QUILLON_SYSTEM_TESTS=1), and are left out otherwise.
# A compiler warning in Quillon's own code fails the build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" test

leave_out=(-LE system)
if [[ "${CI:-}" == true || "${QUILLON_SYSTEM_TESTS:-}" == 1 ]]; then
  leave_out=()
else
  echo "Leaving out the tests that change this machine (label system); QUILLON_SYSTEM_TESTS=1 runs them."
fi

cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_BUILD_TESTS=ON \
  -DQUILLON_WERROR=ON
cmake --build "$top/build" -j2
(cd "$top/build" && ctest --output-on-failure -j2 "${leave_out[@]}")

# The suite again under AddressSanitizer and UndefinedBehaviorSanitizer. Only
# what its tests run is built; the system tests and the benchmark's run are
# registered in the plain build only.
# Warnings are not errors here: the plain build holds the code to them, and
# the sanitizers' instrumentation makes GCC warn of what cannot happen
# (maybe-uninitialized inside std::optional).
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_BUILD_TESTS=ON \
  -DQUILLON_SANITIZE=ON -DQUILLON_WERROR=OFF
cmake --build "$top/build-asan" -j2 --target quillon_test_programs
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$top/build-asan" && ctest --output-on-failure -j2)

# Each fuzz target briefly over its seed corpus, so none of them can rot.
"$top/scripts/fuzz.sh" --smoke
