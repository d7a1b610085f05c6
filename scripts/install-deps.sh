#!/usr/bin/env bash
# Installs the Debian 12 packages Quillon needs that are missing.
#   install-deps.sh build   what building and running the program needs
#   install-deps.sh test    that, plus what the test suite needs
# Runs apt-get as root, or through sudo when not root.
set -euo pipefail

build_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libxml2-dev
  fonts-liberation fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libxml2-utils
  cups printer-driver-cups-pdf poppler-utils
  iso-codes xkb-data
)

wanted=("${build_packages[@]}")
if [[ "${1:-build}" == "test" ]]; then
  wanted+=("${test_packages[@]}")
fi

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
