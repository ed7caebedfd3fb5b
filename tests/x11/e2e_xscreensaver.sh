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

daemon_session xscreensaver
cat >"$DAEMON_HOME/.xscreensaver" <<SETTINGS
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
chown "$DAEMON_USER" "$DAEMON_HOME/.xscreensaver"

as_daemon_user xscreensaver --no-splash >"$WORK/daemon.log" 2>&1 &
HELPER_PIDS+=("$!")
FAILURE_LOGS+=("$WORK/daemon.log")
wait_until 20 as_daemon_user xscreensaver-command -version >/dev/null 2>&1 || {
    fail "the daemon did not answer"
    finish
}

as_daemon_user xscreensaver-command -activate >/dev/null
expect_saver_shows "the daemon"

as_daemon_user xscreensaver-command -deactivate >/dev/null
expect_saver_gone "the daemon was told to stop"
as_daemon_user xscreensaver-command -exit >/dev/null 2>&1
expect_nothing_left
finish
