#!/usr/bin/env bash
# ombrivel-idle in sway 1.7 (headless, one 1280 x 720 output), beside a
# session bus of the user's (sway has none of its own): the idle time is
# org_kde_kwin_idle's, and the watcher serves org.freedesktop.ScreenSaver
# itself. With --after 2s:
# - with no input the show comes 2 s after the last input, not sooner (a
#   screenshot is the runner's splash or Image8); a key ends it with
#   status 0; it comes again after the next 2 s;
# - a second watcher ends at once with status 0, naming the first;
# - a window with a Wayland idle inhibitor, shown on the visible
#   workspace, holds it off; 2 s after the window has gone it comes;
# - Inhibit on the watcher's org.freedesktop.ScreenSaver holds it off;
#   another caller cannot UnInhibit that cookie, a cookie never given
#   and a wrong signature are InvalidArgs, and the hold stays; 2 s after
#   UnInhibit it comes; 2 s after a holder left the bus without UnInhibit
#   it comes too;
# - SIGTERM while a show runs ends both, status 0;
# - sway going away ends the watcher with status 0, and nothing of the
#   user is left.
#
#   e2e_sway.sh OMBRIVEL OMBRIVEL_SIM WL_VIRTUAL_POINTER OMBRIVEL_IDLE IDLE_BUS_PEER WL_IDLE_INHIBITOR
IDLE_E2E_DIR=$(dirname "$0")
. "$IDLE_E2E_DIR/../../wayland/e2e_common.sh"
IDLE=${4:-}
BUS_PEER=${5:-}
INHIBITOR=${6:-}
. "$IDLE_E2E_DIR/idle_e2e_common.sh"

# A key typed by wtype, which gives a show 400 ms to take up its new
# keyboard before the key (nothing before it is input).
idle_key() {
    INPUT_FROM=$(($(boot_ms) + 400))
    key -s 400 -k q
    local typed=$?
    mark_input_to
    return $typed
}

# sway says the idle inhibitor's window is visible and holds idle off
# (its node in the tree: the name, then those two, in that order).
inhibitor_holds() {
    swaymsg_ -t get_tree -r | tr -d ' \n' |
        grep -q '"name":"wl_idle_inhibitor",[^{}]*"visible":true,[^{}]*"inhibit_idle":true'
}

draw_expected 1280x720
start_sway 1280x720 1 || exit 1
session_bus_start || {
    fail "the session bus did not start: $(tail -n 3 "$WL_DIR/dbus.log")"
    idle_finish
}

# --- the wait, a key, the wait again; one watcher a session ---
watcher_start || idle_finish
expect_said ' watching org_kde_kwin_idle (Wayland, wayland-1): the show after 2 seconds without input' \
    "the watcher takes sway's org_kde_kwin_idle"
expect_said ' asking what holds the show off: org.freedesktop.ScreenSaver' \
    "the watcher asks its own org.freedesktop.ScreenSaver"
idle_key || fail "wtype did not type"
expect_show "no input"
expect_second_watcher "a second watcher while the show runs"
end_show_by_key "a key"
expect_show "no input after the key"
end_show_by_key "a key, again"

# --- a Wayland idle inhibitor ---
client_start inhibitor "$INHIBITOR"
if client_line inhibitor 5 && [ "$CLIENT_REPLY" = inhibiting ]; then
    wait_until 2 inhibitor_holds && pass "sway: the idle inhibitor's window is visible and holds idle off" ||
        fail "sway does not take the idle inhibitor: $(swaymsg_ -t get_tree | grep -e wl_idle_inhibitor -e visible -e inhibit)"
    expect_no_show 4 "an idle inhibitor shown"
    mark_input_from
    client_stop inhibitor
    mark_input_to
    [ "$CLIENT_STATUS" = 0 ] || fail "wl_idle_inhibitor ended with status $CLIENT_STATUS: $(cat "$WORK/inhibitor.err")"
    expect_show "the idle inhibitor gone"
    end_show_by_key "a key after the idle inhibitor"
else
    fail "wl_idle_inhibitor did not inhibit: ${CLIENT_REPLY:-no answer}; $(cat "$WORK/inhibitor.err")"
    client_stop inhibitor
fi

# --- org.freedesktop.ScreenSaver, served by the watcher ---
client_start player env DBUS_SESSION_BUS_ADDRESS="$SESSION_BUS" "$BUS_PEER"
client_start other env DBUS_SESSION_BUS_ADDRESS="$SESSION_BUS" "$BUS_PEER"
client player inhibit player video
if [[ $CLIENT_REPLY =~ ^cookie\ ([0-9]+)$ ]]; then
    cookie=${BASH_REMATCH[1]}
    expect_said ' inhibited: player: video (org.freedesktop.ScreenSaver)$' "Inhibit: the watcher says who holds it off"
    expect_no_show 4 "Inhibit held"
    expect_said ' idle: no input for 2 seconds, but the show is held off$' \
        "Inhibit held: sway's idle time came, the show held off"
    for call in "other|uninhibit $cookie|another caller's UnInhibit of that cookie" \
        "player|uninhibit 999|UnInhibit of a cookie never given" "player|wrong-signature|Inhibit with a number"; do
        IFS='|' read -r who line what <<<"$call"
        client "$who" "$line"
        [ "$CLIENT_REPLY" = "error org.freedesktop.DBus.Error.InvalidArgs" ] && pass "$what: InvalidArgs" ||
            fail "$what: ${CLIENT_REPLY:-no answer}, not InvalidArgs"
    done
    if not_alive "$WATCHER_PID"; then
        fail "the watcher ended after the wrong calls"
    elif [ "$(said 'no longer inhibited')" -eq 0 ] && ! some_show; then
        pass "after the wrong calls the watcher runs and the show is still held off"
    else
        fail "the wrong calls let the hold go: $(tail -n 2 "$WATCHER_LOG" | tr '\n' ';')"
    fi
    mark_input_from
    client player uninhibit "$cookie"
    mark_input_to
    [ "$CLIENT_REPLY" = ok ] || fail "UnInhibit of the caller's own cookie: ${CLIENT_REPLY:-no answer}"
    expect_said ' no longer inhibited: the show comes after 2 seconds more$' "UnInhibit: the watcher says the hold has gone"
    expect_show "UnInhibit"
    end_show_by_key "a key after UnInhibit"

    client player inhibit player leaving
    if [[ $CLIENT_REPLY == cookie* ]] && wait_said 1 ' inhibited: player: leaving (org.freedesktop.ScreenSaver)$' 3; then
        # Held past sway's idle time, then the holder leaves.
        if wait_said 2 ' idle: no input for 2 seconds, but the show is held off$' 4 && ! some_show; then
            pass "Inhibit again: the show held off past the wait"
        else
            fail "Inhibit again: the watcher did not say the show is held off: $(tail -n 2 "$WATCHER_LOG" | tr '\n' ';')"
        fi
        mark_input_from
        client_stop player
        mark_input_to
        if wait_said 2 ' no longer inhibited: the show comes after 2 seconds more$' 3; then
            pass "a holder that left the bus without UnInhibit: the watcher says the hold has gone"
        else
            fail "a holder left the bus without UnInhibit: the watcher did not let its hold go"
        fi
        expect_show "a holder gone from the bus"
    else
        fail "the second Inhibit did not hold: ${CLIENT_REPLY:-no answer}; $(tail -n 1 "$WATCHER_LOG")"
    fi
else
    fail "Inhibit on the watcher's service: ${CLIENT_REPLY:-no answer}; $(cat "$WORK/player.err")"
fi
client_stop player
client_stop other

# --- the watcher's end ---
if [ -n "$SHOW_PID" ]; then
    watcher_term "SIGTERM while the show runs"
else
    fail "no show ran for SIGTERM"
    watcher_term "SIGTERM"
fi

watcher_start || idle_finish
stop_process "$WL_COMPOSITOR_PID"
WL_COMPOSITOR_PID=
expect_watcher_end 5 'ending: the session ended (org_kde_kwin_idle (Wayland, wayland-1) is gone)' "sway gone"
stop_process "$SESSION_BUS_PID"
expect_nothing_left "sway, the watcher and the bus gone"
stop_sway
idle_finish
