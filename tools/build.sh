#!/usr/bin/env bash
# Builds everything into build/: the Linux programs, tests and benchmarks,
# their Debian package (build/ombrivel_VERSION_ARCH.deb), and the Windows
# builds (32-bit product and the 64-bit build the tests run under Wine) with
# the product's installer, build/bin/win-i686/Ombrivel-VERSION-setup.exe.
# Every program lands in build/bin/. Each configuration is a preset of
# CMakePresets.json (release, win-i686, win-x86_64); the release preset
# turns the tests back on in a build/ that tools/run.sh configured without
# them. OMBRIVEL_SKIP_WINDOWS=1 leaves the Windows builds out. Packages:
# tools/deps.sh (with OMBRIVEL_SKIP_WINDOWS=1, tools/deps.sh --quick).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
# The time stamps a build writes (the setup program's header, the Debian
# package's files) are the commit's, so that a commit builds to the same
# bytes at any time.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi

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
