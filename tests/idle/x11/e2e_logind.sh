#!/usr/bin/env bash
# ombrivel-idle and logind, on X11 (Xvfb): a stand-in for logind on a
# system bus of the test's own (idle_bus_peer --system, where
# DBUS_SYSTEM_BUS_ADDRESS names it) with one session. While the session is
# locked, or an idle inhibitor of the user's blocks ("systemd-inhibit
# --what=idle"), no show comes; an inhibitor of another kind (sleep) holds
# nothing; once the last hold goes the show comes after the wait.
. "$(dirname "$0")/idle_session.sh"

SYSTEM_BUS_PID=
LOGIND_PID=
stop_logind() {
    end_coprocess "$LOGIND_PID" "${LOGIND_PROC[1]:-}"
    LOGIND_PID=
}
end_system_bus() {
    stop_logind
    [ -n "$SYSTEM_BUS_PID" ] && kill "$SYSTEM_BUS_PID" 2>/dev/null && wait "$SYSTEM_BUS_PID" 2>/dev/null
    cleanup
}
trap end_system_bus EXIT

# One command to the stand-in, whose answer must be "ok".
logind() {
    local reply='' written
    written=$(printf '%s\n' "$*" 2>/dev/null 1>&"${LOGIND_PROC[1]}" && echo yes)
    [ "$written" = yes ] && IFS= read -r -t 5 reply <&"${LOGIND_PROC[0]}" && [ "$reply" = ok ] && return 0
    fail "logind $*: ${reply:-no answer}; $(cat "$WORK/logind.err" 2>/dev/null)"
    return 1
}

start_session || exit 1
dbus-daemon --session --nofork --address="unix:path=$WORK/system-bus" >"$WORK/system-bus.log" 2>&1 &
SYSTEM_BUS_PID=$!
wait_until 5 test -S "$WORK/system-bus" || {
    fail "the system bus did not start: $(cat "$WORK/system-bus.log")"
    finish
}
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WORK/system-bus
coproc LOGIND_PROC { exec "$BUS_PEER" --system 2>"$WORK/logind.err"; }
LOGIND_PID=$LOGIND_PROC_PID
logind logind && logind logind-lock 1 && logind logind-inhibit 1 || finish

start_watcher --after 2s --verbose
since=$(now_ms)
timeout 5 xdotool mousemove 100 100
wait_said 1 "inhibited: a video player: playing (logind); the session is locked (logind)" 5 &&
    pass "the watcher says logind holds the show off: the user's idle inhibitor, and the lock" ||
    fail "the watcher did not say that the lock and the idle inhibitor hold the show off"
[ "$(said "a download")" -eq 0 ] || fail "a sleep inhibitor was taken for an idle one"
expect_no_show 0 "$since" "while the session is locked and an idle inhibitor blocks"

released=$(now_ms)
logind logind-lock 0
wait_said 1 "inhibited: a video player: playing (logind)$" 5 || fail "the watcher did not see the session unlocked"
expect_no_show 0 "$released" "unlocked, while the idle inhibitor still blocks"

released=$(now_ms)
logind logind-inhibit 0
expect_show_after 1 "$released" "once the last hold went"
key_ends_show "the show"

stop_watcher
[ "$WATCHER_STATUS" = 0 ] && pass "SIGTERM ended the watcher with status 0" ||
    fail "the watcher ended with status '${WATCHER_STATUS:-none: killed}'"
finish
