#!/usr/bin/env bash
# Installs the Debian packages that building and testing Ombrivel need.
# Safe to run again: it installs only what is missing. Needs root (apt-get).
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libdeflate-dev zlib1g-dev          # inflate: libdeflate on Linux, zlib as the second seam
  libx11-dev libxext-dev libxfixes-dev libxrandr-dev   # the X11 backend
  libgtest-dev libbenchmark-dev libpng-dev             # tests; libpng is only the benchmark's yardstick
  clang libclang-rt-14-dev                              # libFuzzer targets
  mingw-w64 libz-mingw-w64-dev                          # the Windows builds
  xvfb xdotool imagemagick x11-utils                    # end-to-end tests in real X windows
  wine64 icoutils binutils-mingw-w64-i686               # the Windows build under Wine, resource checks
  valgrind
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
