#!/usr/bin/env bash
# Builds everything into build/: the Linux programs, tests and benchmarks,
# their Debian package (build/ombrivel_VERSION_ARCH.deb), and the Windows
# builds (32-bit product and the 64-bit build the tests run under Wine) with
# the product's installer, build/bin/win-i686/Ombrivel-VERSION-setup.exe.
# Every program lands in build/bin/. Each configuration is a preset of
# CMakePresets.json (release, win-i686, win-x86_64). OMBRIVEL_SKIP_WINDOWS=1
# leaves the Windows builds out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
(cd build && cpack -G DEB >/dev/null)

if [ "${OMBRIVEL_SKIP_WINDOWS:-0}" != 1 ]; then
  for arch in i686 x86_64; do
    cmake --preset "win-$arch" >/dev/null
    cmake --build --preset "win-$arch" -j"$jobs"
  done
  # The installer of the 32-bit product (NSIS; not in the default build).
  cmake --build --preset win-i686 --target installer
fi
