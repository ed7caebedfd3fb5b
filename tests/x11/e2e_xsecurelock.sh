#!/usr/bin/env bash
# ombrivel-saver as xsecurelock's saver module: xsecurelock, run as an
# ordinary user, locks the screen and runs the module (a wrapper like the
# installed saver_ombrivel) through its saver_multiplex in a window per
# monitor; the screen shows the splash and then Image8, pixel for pixel as
# the scenario runner draws that screen. Ended (its user cannot log in here,
# so it is stopped from outside), xsecurelock ends the saver within 2 s.
#
#   e2e_xsecurelock.sh SAVER RESOURCES PREVIEW_HOST POINTER_SHAPE SIM SCREEN_WAIT
. "$(dirname "$0")/e2e_common.sh"

daemon_session xsecurelock
printf '#!/bin/sh\nexec %s "$@"\n' "$OMBRIVEL" >"$WORK/saver_ombrivel"
chmod 755 "$WORK/saver_ombrivel"

# Without compositing the saver's window is plainly on the screen.
as_daemon_user XSECURELOCK_SAVER="$WORK/saver_ombrivel" XSECURELOCK_NO_COMPOSITE=1 xsecurelock \
    >"$WORK/xsecurelock.log" 2>&1 &
HELPER_PIDS+=("$!")
FAILURE_LOGS+=("$WORK/xsecurelock.log")
expect_saver_shows xsecurelock

pkill -TERM -u "$DAEMON_USER" -x xsecurelock
expect_saver_gone "xsecurelock ended"
finish
