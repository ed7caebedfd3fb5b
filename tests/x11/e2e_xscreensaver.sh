#!/usr/bin/env bash
# ombrivel-saver run by the real XScreenSaver daemon: the daemon, run as an
# ordinary user (it starts no hack as root) with a private home whose
# settings pick the saver, is told to blank the screen; the screen shows the
# splash and then Image8 over all of it, pixel for pixel as the scenario
# runner draws that screen. Told to stop, the daemon ends the saver: its
# process is gone within 2 s, and nothing of it is left behind.
#
#   e2e_xscreensaver.sh SAVER RESOURCES PREVIEW_HOST POINTER_SHAPE SIM SCREEN_WAIT
. "$(dirname "$0")/e2e_common.sh"
SIM=$5
SCREEN_WAIT=$6
readonly USER_NAME=ombrivel-test

command -v xscreensaver >/dev/null || { echo "FAIL: xscreensaver is missing (tools/deps.sh installs it)"; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the daemon must run as another user than root; creating one needs root"
    exit 77
fi
# An ordinary user of its own for the daemon, made once, with no login.
id "$USER_NAME" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$USER_NAME" ||
    { echo "FAIL: cannot create the user $USER_NAME"; exit 1; }

start_xvfb 1280x800 || exit 1
xhost "+SI:localuser:$USER_NAME" >/dev/null
HOME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/ombrivel-xscreensaver.XXXXXX")
chmod 755 "$HOME_DIR"
cat >"$HOME_DIR/.xscreensaver" <<SETTINGS
mode: one
selected: 0
lock: False
splash: False
fade: False
unfade: False
timeout: 1:00:00
cycle: 0:00:00
programs: "Ombrivel" $OMBRIVEL --root \\n
SETTINGS
chown -R "$USER_NAME" "$HOME_DIR"
as_user() { runuser -u "$USER_NAME" -- env HOME="$HOME_DIR" DISPLAY="$DISPLAY" "$@"; }

daemon_stop() {
    as_user xscreensaver-command -exit >/dev/null 2>&1 || true
    pkill -u "$USER_NAME" -f ombrivel-saver 2>/dev/null || true
    pkill -u "$USER_NAME" xscreensaver 2>/dev/null || true
    rm -rf "$HOME_DIR"
}
trap 'daemon_stop; cleanup' EXIT

printf 'wait 500\nsnapshot %s\nwait 4500\nsnapshot %s\n' "$WORK/splash.png" "$WORK/slide8.png" |
    "$SIM" --screen 1280x800 --script - >/dev/null

as_user xscreensaver --no-splash >"$WORK/daemon.log" 2>&1 &
HELPER_PIDS+=($!)
wait_until 20 as_user xscreensaver-command -version >/dev/null 2>&1 || { fail "the daemon did not answer"; finish; }

as_user xscreensaver-command -activate >/dev/null
saver_running() { pgrep -u "$USER_NAME" -f "$OMBRIVEL" >/dev/null; }
wait_until 20 saver_running && pass "the daemon started the saver" || fail "the daemon never started the saver"
if "$SCREEN_WAIT" "$WORK/splash.png" 30000 >"$WORK/wait.log"; then
    pass "the splash over the whole screen"
else
    fail "the splash never showed: $(cat "$WORK/wait.log")"
fi
screenshot "$WORK/shot-splash.png"
"$SCREEN_WAIT" "$WORK/slide8.png" 10000 >"$WORK/wait.log" && pass "then Image8 over the whole screen" ||
    fail "Image8 never showed: $(cat "$WORK/wait.log")"
screenshot "$WORK/shot-slide8.png"
[ -n "${OMBRIVEL_SHOTS:-}" ] && cp "$WORK/shot-splash.png" "$WORK/shot-slide8.png" "$OMBRIVEL_SHOTS/"

as_user xscreensaver-command -deactivate >/dev/null
saver_gone() { ! saver_running; }
if wait_until 2 saver_gone; then
    pass "deactivated: the saver is gone"
else
    fail "the saver still runs 2 s after the daemon was told to stop"
fi
as_user xscreensaver-command -exit >/dev/null 2>&1
wait_until 5 sh -c "! pgrep -u $USER_NAME >/dev/null" && pass "nothing left behind" ||
    fail "processes left: $(pgrep -a -u "$USER_NAME")"
finish
