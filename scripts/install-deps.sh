#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those
# that are missing. Needs root (or sudo) the first time.
set -euo pipefail

packages=(
  cmake ninja-build g++ googletest libbenchmark-dev python3
  libfltk1.3-dev libxft-dev libfontconfig-dev libxinerama-dev libxcursor-dev
  libxext-dev libxfixes-dev libxrender-dev
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine
  xvfb xdotool x11-utils imagemagick fonts-noto-cjk openbox
  strace locales
  clang-14 libclang-rt-14-dev
  chromium
  # make bench: the tools Varulo is measured against
  mawk time python3-shapely
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
