#!/usr/bin/env bash
# Builds the Debian package of Quillon from a Release build without tests.
#   scripts/package.sh [BUILD_DIR [OUTPUT_DIR]]    defaults: build-package, dist
# Prints the package's path. Install it with: sudo apt install ./dist/quillon_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$top/build-package}")
dist=$(realpath -m "${2:-$top/dist}")
"$top/scripts/install-deps.sh" package

# Debian's own compiler and linker flags (hardening included), without
# debugging information, which the package strips anyway.
cd "$top"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Only what the package holds is built: not the script runner or the
# benchmark, which installing does not then ask for either.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$build" -j2 --target quillon_package_contents
(cd "$build" && cpack -G DEB)

mkdir -p "$dist"
package=$(cd "$build" && ls quillon_*.deb)
mv -f "$build/$package" "$dist/$package"
echo "$dist/$package"
