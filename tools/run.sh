#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to the screensaver on screen.
# It installs only the packages the Linux programs need (tools/deps.sh
# --run: none for the tests) and builds only the programs: ombrivel,
# ombrivel-idle and ombrivel-sim, with what makes their embedded resources (the `run` preset:
# build/ with the tests, benchmarks and fuzz targets left out; no Debian
# package, no Windows builds). From a fresh clone on a fresh machine that
# takes 70 to 95 s with eight cores, packages included, and about 140 s
# with two (docs/performance.md, "First run").
#
# Then it starts the show: on Wayland in a Wayland session
# ($WAYLAND_DISPLAY), else on the X display in $DISPLAY. Without either it
# runs the show on the headless backend and writes a contact sheet of it
# instead. Arguments go to the program (for instance /p WINDOW-ID for a
# preview).
#
# tools/build.sh and tools/test.sh build everything in the same build/
# (the `release` preset turns the tests back on); a build/ that has the
# tests already keeps them here, and only the three programs are built.
# `build/bin/ombrivel-idle --enable` then makes the show come by itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/deps.sh --run
if [ -f build/CMakeCache.txt ] && ! grep -qx 'OMBRIVEL_TESTS:BOOL=OFF' build/CMakeCache.txt; then
  cmake --preset release >/dev/null
else
  cmake --preset run >/dev/null
fi
cmake --build --preset run -j"$(nproc)"

if { [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${DISPLAY:-}" ]; } && [ -x build/bin/ombrivel ]; then
  echo "Ombrivel: press a key or move the mouse to end the show."
  echo "(To have it come by itself when you are idle: build/bin/ombrivel-idle --enable)"
  exec build/bin/ombrivel "${@:-/s}"
fi

sheet="$root/build/contact-sheet.png"
echo "No Wayland or X display: running the show on the headless backend (80 s of virtual time)..."
build/bin/ombrivel-sim --contact-sheet "$sheet" -- "${@:-/s}"
echo "Contact sheet written to $sheet (the splash, then one frame of each slide)."
