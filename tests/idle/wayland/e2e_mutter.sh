#!/usr/bin/env bash
# ombrivel-idle in GNOME's mutter 43 (headless, one 1280 x 720 monitor),
# which offers neither Wayland idle protocol: the idle time is
# org.gnome.Mutter.IdleMonitor's, on the session bus. With --after 2s the
# show comes 2 s after the last input, not sooner (a frame is the runner's
# splash or Image8); a key ends it with status 0; it comes again after the
# next 2 s; a second watcher ends at once with status 0, naming the first.
# GNOME's session manager (idle_bus_peer's stand-in) holding the idle flag
# holds the show off: mutter's idle watch fires all the same (mutter reads
# the session manager's InhibitedActions, which the stand-in has not), and
# the watcher, asking IsInhibited, does not start the show; 2 s after the
# flag is let go the show comes. SIGTERM while a show runs ends both,
# status 0. The keys come from mutter_remote's remote desktop session.
#
#   e2e_mutter.sh OMBRIVEL OMBRIVEL_SIM MUTTER_REMOTE OMBRIVEL_IDLE IDLE_BUS_PEER
IDLE_E2E_DIR=$(dirname "$0")
. "$IDLE_E2E_DIR/../../mutter/mutter_e2e_common.sh"
IDLE=${4:-}
BUS_PEER=${5:-}
. "$IDLE_E2E_DIR/idle_e2e_common.sh"

# q (evdev 16), pressed and let go; mutter has had each when `remote` returns.
idle_key() {
    mark_input_from
    remote key 16 press && remote key 16 release
    local typed=$?
    mark_input_to
    return $typed
}

draw_expected 1280x720
start_mutter 1280x720 || exit 1

# The session manager is there before the watcher, as in a GNOME session.
client_start session env DBUS_SESSION_BUS_ADDRESS="$MUTTER_BUS" "$BUS_PEER"
client session session-manager
[ "$CLIENT_REPLY" = ok ] || fail "the session manager's stand-in: ${CLIENT_REPLY:-no answer}; $(cat "$WORK/session.err")"

watcher_start || idle_finish
expect_said ' watching org.gnome.Mutter.IdleMonitor (GNOME): the show after 2 seconds without input' \
    "the watcher takes mutter's org.gnome.Mutter.IdleMonitor"
idle_key || fail "mutter_remote did not type"
expect_show "no input"
expect_second_watcher "a second watcher while the show runs"
end_show_by_key "a key"
expect_show "no input after the key"
end_show_by_key "a key, again"

# --- GNOME's session manager holds the idle flag ---
client session session-inhibit 1
expect_said ' inhibited: an application inhibits idle (org.gnome.SessionManager)$' \
    "the session manager's idle flag: the watcher says it holds the show off"
expect_no_show 4 "the idle flag held"
expect_said ' idle: no input for 2 seconds, but the show is held off$' \
    "the idle flag held: mutter's idle watch fired, the show held off"
mark_input_from
client session session-inhibit 0
mark_input_to
expect_said ' no longer inhibited: the show comes after 2 seconds more$' \
    "the idle flag let go: the watcher says the show comes after the wait"
expect_show "the idle flag let go"
watcher_term "SIGTERM while the show runs"
client_stop session

stop_mutter
expect_nothing_left "mutter"
idle_finish
