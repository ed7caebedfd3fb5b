#!/usr/bin/env bash
# Runs one command with DISPLAY set to a private Xvfb of two screens (the
# second one 640x480, for windows handed over on another screen than the
# default), then stops the server.
#   run_with_xvfb.sh PROGRAM [ARGS...]
set -uo pipefail
. "$(dirname "$0")/xvfb_session.sh"
trap stop_xvfb EXIT
start_xvfb 1280x800 -screen 1 640x480x24 || exit 1
"$@"
