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
SIM=$5
SCREEN_WAIT=$6
readonly USER_NAME=ombrivel-test

command -v xsecurelock >/dev/null || { echo "FAIL: xsecurelock is missing (tools/deps.sh installs it)"; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the locker runs as another user than root; creating one needs root"
    exit 77
fi
id "$USER_NAME" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$USER_NAME" ||
    { echo "FAIL: cannot create the user $USER_NAME"; exit 1; }

start_xvfb 1280x800 || exit 1
xhost "+SI:localuser:$USER_NAME" >/dev/null
chmod 755 "$WORK"
printf '#!/bin/sh\nexec %s "$@"\n' "$OMBRIVEL" >"$WORK/saver_ombrivel"
chmod 755 "$WORK/saver_ombrivel"

printf 'wait 500\nsnapshot %s\nwait 4500\nsnapshot %s\n' "$WORK/splash.png" "$WORK/slide8.png" |
    "$SIM" --screen 1280x800 --script - >/dev/null

# Without compositing the saver's window is plainly on the screen.
runuser -u "$USER_NAME" -- env DISPLAY="$DISPLAY" HOME="$WORK" XSECURELOCK_SAVER="$WORK/saver_ombrivel" \
    XSECURELOCK_NO_COMPOSITE=1 xsecurelock >"$WORK/xsecurelock.log" 2>&1 &
LOCKER_PID=$!
HELPER_PIDS+=("$LOCKER_PID")
trap 'pkill -u "$USER_NAME" 2>/dev/null; cleanup' EXIT

saver_running() { pgrep -u "$USER_NAME" -f "$OMBRIVEL" >/dev/null; }
wait_until 20 saver_running && pass "xsecurelock started the saver" || fail "xsecurelock never started the saver"
"$SCREEN_WAIT" "$WORK/splash.png" 30000 >"$WORK/wait.log" && pass "the splash over the whole screen" ||
    fail "the splash never showed: $(cat "$WORK/wait.log")"
"$SCREEN_WAIT" "$WORK/slide8.png" 10000 >"$WORK/wait.log" && pass "then Image8 over the whole screen" ||
    fail "Image8 never showed: $(cat "$WORK/wait.log")"

pkill -TERM -u "$USER_NAME" -x xsecurelock
saver_gone() { ! saver_running; }
wait_until 2 saver_gone && pass "xsecurelock ended: the saver is gone" || fail "the saver still runs 2 s after xsecurelock ended"
finish
