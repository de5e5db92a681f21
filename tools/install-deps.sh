#!/usr/bin/env bash
# Installs the Debian packages this project builds and tests with.
# Installs only what is missing; runs `apt-get update` at most once.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev libx11-dev fontconfig libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libssl-dev libgcrypt20-dev zlib1g-dev
  clang-14 libclang-rt-14-dev llvm-14 clang-format-14
  xvfb xauth scrot x11-utils xdotool
  poppler-utils python3
  cups cups-filters libcups2-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all build and test packages are present."
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "install-deps: missing packages: ${missing[*]}"
  echo "install-deps: run this once as root, then try again:"
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

echo "install-deps: installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
echo "install-deps: done."
