#!/usr/bin/env bash
# Installs the Debian 12 packages Quillon needs that are missing.
#   install-deps.sh build   what building and running the program needs
#   install-deps.sh package what building the Debian package needs
#   install-deps.sh test    all of that, plus what the test suite needs
#   install-deps.sh fuzz    what building the libFuzzer targets needs (clang)
# Runs apt-get as root, or through sudo when not root.
set -euo pipefail

build_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libxml2-dev libfontconfig-dev libcups2-dev
  fonts-liberation fonts-dejavu-core
  fonts-wqy-microhei fonts-symbola
)
# CPack finds the program with file and its libraries' packages with dpkg-shlibdeps.
package_packages=(
  dpkg-dev file
)
test_packages=(
  libgtest-dev libgmock-dev libxml2-utils
  cups printer-driver-cups-pdf poppler-utils
  iso-codes xkb-data
  desktop-file-utils appstream lintian man-db
  clang-format  # Debian 12's is version 14, which scripts/check-format.sh expects
)

fuzz_packages=(
  clang libclang-rt-14-dev cmake ninja-build pkg-config libxml2-dev
)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  package) wanted=("${build_packages[@]}" "${package_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  fuzz) wanted=("${fuzz_packages[@]}") ;;
  *)
    echo "usage: $0 [build | package | test | fuzz]" >&2
    exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
