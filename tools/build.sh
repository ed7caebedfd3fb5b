#!/usr/bin/env bash
# Builds everything into build/: the Linux programs, tests and benchmarks,
# their Debian package (build/ombrivel_VERSION_ARCH.deb), and the Windows
# builds (32-bit product and the 64-bit build the tests run under Wine).
# Every program lands in build/bin/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
(cd build && cpack -G DEB >/dev/null)

if [ "${OMBRIVEL_SKIP_WINDOWS:-0}" != 1 ]; then
  for arch in i686 x86_64; do
    cmake -S . -B "build/win-$arch" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" \
      -DOMBRIVEL_BIN_DIR="$root/build/bin/win-$arch" >/dev/null
    cmake --build "build/win-$arch" -j"$jobs"
  done
fi
