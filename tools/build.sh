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
# Every time stamp of the build is SOURCE_DATE_EPOCH: the environment's,
# otherwise the last commit's (tools/lib/builds.sh), so that a commit
# builds to the same bytes at any time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. tools/lib/builds.sh
ombrivel_source_date_epoch "$root"

windows=()
if [ "${OMBRIVEL_SKIP_WINDOWS:-0}" != 1 ]; then
  # The 32-bit product with its installer (NSIS; not in the default build),
  # and the 64-bit build the tests run.
  windows=(--windows "i686:all,installer" --windows x86_64)
fi
ombrivel_build --linux release "${windows[@]}"
