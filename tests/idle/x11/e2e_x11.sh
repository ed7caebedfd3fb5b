#!/usr/bin/env bash
# ombrivel-idle on a bare X11 session (Xvfb, no desktop): the X server's
# screen saver timer tells the idle time. With --after 2s the show comes
# 2 s after the last input and not sooner, a key ends it, and it comes
# again after the next idle time. XScreenSaverSuspend and the watcher's
# own org.freedesktop.ScreenSaver hold it off. The server's screen saver
# setting is the wait while the watcher runs and the user's again once it
# has ended. One watcher a session; SIGTERM and the server going away end
# the watcher and its show, with status 0.
. "$(dirname "$0")/idle_session.sh"

start_session || exit 1
timeout 5 xset s 600 600
screen_saver_is 600 600 || fail "xset s 600 600 did not take: $(screen_saver)"

# --- the wait: input holds it off, the show comes after the last ---
start_watcher --after 2s --verbose
watcher=$WATCHER_PID
wait_said 1 "watching MIT-SCREEN-SAVER (X11, $DISPLAY): the show after 2 seconds" 5 ||
    fail "the watcher did not say it watches the X server"
if wait_until 5 screen_saver_is 2 0; then
    pass "while the watcher runs the server's screen saver is the wait (xset q: timeout 2, cycle 0)"
else
    fail "xset q while the watcher runs: $(screen_saver), not 2 0"
fi
input_until=$(($(now_ms) + 3000))
step=0
while [ "$(now_ms)" -lt "$input_until" ]; do
    step=$((1 - step))
    last_input=$(now_ms)
    timeout 5 xdotool mousemove $((100 + step)) 100
    sleep 0.4
done
if [ "$(said "show started")" -ne 0 ] || show_up; then
    fail "a show came during input"
else
    pass "no show during 3 s of input"
fi
expect_show_after 1 "$last_input" "after the last input"

# --- a key ends it, and it comes again ---
key_ends_show "the first show"
wait_said 1 " active$" 5 || fail "the watcher did not say the user is active"
expect_show_after 2 "$KEY_MS" "after the key"

# --- XScreenSaverSuspend holds it off, and the wait counts from its end ---
key_ends_show "the second show"
if suspend_start; then
    expect_no_show 2 "$KEY_MS" "while another client suspends the screen saver"
    released=$(now_ms)
    suspend_stop
    expect_show_after 3 "$released" "after the suspension ended"
else
    fail "x11_saver_suspend did not suspend: $(cat "$WORK/suspend.err")"
fi

# --- org.freedesktop.ScreenSaver, served by the watcher ---
key_ends_show "the third show"
peer_start
cookie=$(peer inhibit Firefox video)
if [[ $cookie =~ ^cookie\ [0-9]+$ ]]; then
    pass "Inhibit answered '$cookie'"
else
    fail "Inhibit answered '$cookie'"
fi
wait_said 1 "inhibited: Firefox: video (org.freedesktop.ScreenSaver)" 5 ||
    fail "the watcher did not say it is inhibited"
# Wrong calls are refused and change nothing.
for call in "uninhibit 999" "wrong-signature"; do
    answer=$(peer "$call")
    if [ "$answer" = "error org.freedesktop.DBus.Error.InvalidArgs" ]; then
        pass "$call: $answer"
    else
        fail "$call: answered '$answer', not InvalidArgs"
    fi
done
status=$(timeout 10 "$IDLE" --status)
for line in "running:   yes, process $watcher, after 2 seconds, watching MIT-SCREEN-SAVER (X11, $DISPLAY)" \
    "held off:  by Firefox: video (org.freedesktop.ScreenSaver)"; do
    grep -qxF -- "$line" <<<"$status" || fail "--status does not say '$line':"$'\n'"$status"
done
expect_no_show 3 "$KEY_MS" "while Firefox inhibits"
alive "$watcher" || fail "the watcher ended after the wrong calls"
released=$(now_ms)
answer=$(peer uninhibit "${cookie#cookie }")
[ "$answer" = ok ] || fail "UnInhibit answered '$answer'"
wait_said 1 "no longer inhibited" 5 || fail "the watcher did not say it is no longer inhibited"
expect_show_after 4 "$released" "after UnInhibit"

# A caller that leaves the bus drops its cookies.
key_ends_show "the fourth show"
held_idle=$(said "idle: no input for 2 seconds, but the show is held off")
cookie=$(peer inhibit Player presentation)
[[ $cookie =~ ^cookie\ [0-9]+$ ]] || fail "the second Inhibit answered '$cookie'"
if wait_said $((held_idle + 1)) "idle: no input for 2 seconds, but the show is held off" 5; then
    pass "idle while Player inhibits: held off"
else
    fail "the watcher did not say the idle time came while held off"
fi
left=$(now_ms)
peer_stop
wait_said 2 "no longer inhibited" 5 || fail "the watcher did not see the peer leave the bus"
expect_show_after 5 "$left" "after the inhibiting peer left the bus"

# --- one watcher a session ---
second_start=$(now_ms)
second=$(timeout 5 "$IDLE" --after 2s 2>&1)
second_status=$?
second_ms=$(($(now_ms) - second_start))
if [ "$second_status" -ne 0 ] || [ "$second_ms" -gt 1000 ] ||
    [ "$second" != "ombrivel-idle: a watcher runs in this session already (process $watcher)" ]; then
    fail "a second watcher: status $second_status after ${second_ms} ms, said '$second'"
else
    pass "a second watcher ended at once (${second_ms} ms) with status 0, naming $watcher"
fi
alive "$watcher" || fail "the first watcher ended with the second"

# --- SIGTERM during a show ends both; the user's screen saver comes back ---
show=$(last_show)
stop_watcher
if [ "$WATCHER_STATUS" != 0 ]; then
    fail "SIGTERM during a show: the watcher's status '${WATCHER_STATUS:-still running}'"
elif alive "$show"; then
    fail "SIGTERM during a show: the show ($show) still runs"
else
    pass "SIGTERM during a show ended the watcher (status 0) and the show"
fi
wait_until 5 show_gone || fail "the show's window stays after SIGTERM"
if [ "$(said "ending: asked to by a signal")" -ne 1 ] || [ "$(said "show ended with the watcher")" -ne 1 ]; then
    fail "the watcher did not say it ended on the signal, and its show with it"
fi
if screen_saver_is 600 600; then
    pass "the user's screen saver setting is back (xset q: timeout 600, cycle 600)"
else
    fail "xset q after the watcher: $(screen_saver), not 600 600"
fi
[ -s "$WORK/watcher.err" ] && fail "the watcher wrote errors: $(cat "$WORK/watcher.err")"

# --- the X server goes away under a watcher and its show ---
start_watcher --after 2s --verbose
if wait_said 1 "show started (process" 6; then
    show=$(last_show)
    wait_until 10 show_up || fail "the last show's window never showed"
    stop_xvfb
    if ! wait_until 5 not_alive "$WATCHER_PID"; then
        fail "the watcher still runs after the X server went away"
    elif ! wait_said 1 "ending: the session ended (MIT-SCREEN-SAVER (X11, $DISPLAY) is gone)" 1; then
        fail "the watcher did not say the X server is gone"
    else
        wait "$WATCHER_PID"
        status=$?
        WATCHER_PID=
        if [ "$status" -eq 0 ]; then
            pass "the X server gone: the watcher ended with status 0"
        else
            fail "the X server gone: the watcher's status $status"
        fi
    fi
    if wait_until 5 not_alive "$show"; then
        pass "the X server gone: the show ended"
    else
        fail "the X server gone: the show ($show) still runs"
    fi
else
    fail "the last watcher started no show"
fi
finish
