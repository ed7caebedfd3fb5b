#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to the screensaver on screen:
# installs the packages, builds, and starts the show: on Wayland in a
# Wayland session ($WAYLAND_DISPLAY), else on the X display in $DISPLAY.
# Without either it runs the show on the headless backend and writes a
# contact sheet of it instead. Arguments go to the program
# (for instance /p WINDOW-ID for a preview).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/deps.sh --run
OMBRIVEL_SKIP_WINDOWS=${OMBRIVEL_SKIP_WINDOWS:-1} bash tools/build.sh

if { [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${DISPLAY:-}" ]; } && [ -x build/bin/ombrivel ]; then
  echo "Ombrivel: press a key or move the mouse to end the show."
  exec build/bin/ombrivel "${@:-/s}"
fi

sheet="$root/build/contact-sheet.png"
echo "No Wayland or X display: running the show on the headless backend (80 s of virtual time)..."
build/bin/ombrivel-sim --contact-sheet "$sheet" -- "${@:-/s}"
echo "Contact sheet written to $sheet (the splash, then one frame of each slide)."
