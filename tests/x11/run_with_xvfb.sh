#!/usr/bin/env bash
# Runs one command with DISPLAY set to a private Xvfb, then stops the server.
#   run_with_xvfb.sh PROGRAM [ARGS...]
set -uo pipefail
. "$(dirname "$0")/xvfb_session.sh"
trap stop_xvfb EXIT
start_xvfb 1280x800 || exit 1
"$@"
