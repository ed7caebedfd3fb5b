#!/usr/bin/env bash
# How the show ends without the user, in each compositor (one 1280 x 720
# screen at scale 1), one body for all:
# - SIGTERM, SIGINT and SIGHUP end it with status 0 within a second;
# - with a compositor answering, OMBRIVEL_BACKEND=x11 without DISPLAY, and
#   a preview (/p), which needs X11, each fail at once in one line with
#   status 1;
# - in sway, the output it covers going away (its layer surface closed)
#   ends it with status 0 within two;
# - the compositor's end ends it with status 0: sway killed (SIGKILL),
#   within a second; KWin ended (SIGTERM, as a session's end does), within
#   two; mutter ended (SIGTERM, once the remote desktop session is closed:
#   mutter 43 does not end with one open) or killed (SIGKILL), within two.
#   Nothing of the program or of the compositor runs then (what outlives
#   it: KWin's session bus goes with KWin; mutter's bus, PipeWire and
#   mutter_remote outlive mutter), and nothing of the test user once the
#   session has ended. sway and KWin end in the session of the cases
#   above; each of mutter's ends has a session of its own, started once
#   nothing of the first one is left.
#
# sway 1.7 cannot turn a headless output off (sway_session.sh says why):
# the output that goes away is one of a sway nested in the test's, whose
# outputs are windows that the outer sway closes.
#
#   e2e_lifetime.sh sway|kwin|mutter OMBRIVEL OMBRIVEL_SIM TOOL...
COMPOSITOR=${1:-}
shift
. "$(dirname "$0")/compositor_e2e.sh"

# The compositor's ends: SIGNAL:SECONDS, the show's end within SECONDS;
# whether each has a fresh session.
fresh=false
case $COMPOSITOR in
sway) ends="KILL:1" ;;
kwin) ends="TERM:2" ;;
mutter) ends="TERM:2 KILL:2" fresh=true ;;
*)
    echo "FAIL: e2e_lifetime.sh runs in sway, kwin or mutter, not $COMPOSITOR" >&2
    exit 1
    ;;
esac

draw_expected 1280x720 96
session_start "$COMPOSITOR" || exit 1
for signal in TERM INT HUP; do
    if show_up; then
        kill -"$signal" "$PROGRAM_PID"
        expect_exit_zero 1 "SIG$signal"
    fi
done

# expect_refusal WHAT STATUS PATTERN COMMAND...: ends at once with STATUS
# and one line on standard error that PATTERN matches.
expect_refusal() {
    local what=$1 expected=$2 pattern=$3
    shift 3
    as_user timeout 10 "$@" >"$WORK/refusal.out" 2>"$WORK/refusal.err"
    local status=$? lines
    lines=$(wc -l <"$WORK/refusal.err")
    if [ "$status" -eq "$expected" ] && [ "$lines" -eq 1 ] && grep -q "$pattern" "$WORK/refusal.err"; then
        pass "$what: status $status, \"$(cat "$WORK/refusal.err")\""
    else
        fail "$what: status $status, $lines lines: $(cat "$WORK/refusal.err")"
    fi
}
expect_refusal "OMBRIVEL_BACKEND=x11 without DISPLAY" 1 "^ombrivel: .*display" env OMBRIVEL_BACKEND=x11 "$OMBRIVEL"
expect_refusal "a preview (/p 123) with only Wayland" 1 "^ombrivel: a preview needs X11" "$OMBRIVEL" /p 123

# --- the output goes away (sway) ---
# Up once the trace has the stage's content and both windows' frames.
frames_sent() { [ "$(grep -c 'wl_surface@[0-9]*\.attach(wl_buffer@' "$PROGRAM_LOG")" -ge 3 ]; }
if [ "$COMPOSITOR" != sway ]; then
    :
elif start_nested_sway 2; then
    output=$(nested_swaymsg -t get_outputs -p | sed -n 's/^Output \([^ ]*\) .*(focused)$/\1/p')
    launch WAYLAND_DISPLAY="$NESTED_DISPLAY" WAYLAND_DEBUG=1
    if wait_until 10 frames_sent; then
        remove_nested_output "$output"
        expect_exit_zero 2 "its output ($output of a nested sway) removed"
        grep -q 'zwlr_layer_surface_v1@[0-9]*\.closed()' "$PROGRAM_LOG" &&
            pass "the compositor had closed the program's layer surface" ||
            fail "the program's layer surface was never closed"
    else
        fail "the show never came in the nested sway: $(tail -n 3 "$PROGRAM_LOG")"
    fi
    stop_program
    stop_nested_sway
else
    fail "the nested sway did not start"
fi
if $fresh; then
    session_stop
    expect_nothing_left "$COMPOSITOR_NAME, after the signals"
fi

# --- the compositor's end ---
for end in $ends; do
    how=${end%:*}
    seconds=${end#*:}
    if $fresh || [ -z "$WL_COMPOSITOR" ]; then
        session_start "$COMPOSITOR" || {
            fail "$COMPOSITOR_NAME did not start"
            continue
        }
    fi
    if show_up; then
        if [ "$COMPOSITOR" = mutter ] && [ "$how" = TERM ]; then
            mutter_remote_stop
            sleep 0.5
            expect_running "the remote desktop session closed (the seat without pointer and keyboard)"
        fi
        pid=$(compositor_pid)
        compositor_kill "$how"
        expect_exit_zero "$seconds" "$COMPOSITOR_NAME ended by SIG$how"
        if wait_until 5 not_alive "$pid"; then
            WL_COMPOSITOR_PID=
            KWIN_PID=
            wait_until 3 session_outlived &&
                pass "SIG$how: nothing of the program or of $COMPOSITOR_NAME left" ||
                fail "SIG$how: still running once $COMPOSITOR_NAME was gone: $(user_processes | tr '\n' ';')"
        else
            fail "$COMPOSITOR_NAME did not end on SIG$how"
        fi
    fi
    session_stop
    expect_nothing_left "$COMPOSITOR_NAME ended by SIG$how"
done
finish
