#!/usr/bin/env bash
# How the show ends without the user, in sway: SIGTERM, SIGINT and SIGHUP
# end it with status 0 within a second; the output it covers going away
# (its layer surface closed) ends it with status 0; sway killed ends it
# with status 0 within a second, and nothing of the test user is left
# running then, nor after the session. With a compositor answering,
# OMBRIVEL_BACKEND=x11 without DISPLAY, and a preview (/p), which needs
# X11, each fail at once in one line with status 1.
#
# sway 1.7 cannot turn a headless output off (sway_session.sh says why):
# the output that goes away is one of a sway nested in the test's, whose
# outputs are windows that the outer sway closes.
#
#   e2e_lifetime.sh OMBRIVEL OMBRIVEL_SIM WL_VIRTUAL_POINTER
. "$(dirname "$0")/e2e_common.sh"

draw_expected 1280x720
start_sway 1280x720 1 || exit 1

# show_up: launches the program and waits for its splash (or Image8).
show_up() {
    launch
    SCREEN_PAST=image8-$SCREEN wait_screen "splash-$SCREEN" 10 || wait_screen "image8-$SCREEN" 0 || {
        fail "the show never came: $SCREEN_MISS"
        stop_program
        return 1
    }
}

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

# --- the output goes away ---
# Up once the trace has the stage's content and both windows' frames.
frames_sent() { [ "$(grep -c 'wl_surface@[0-9]*\.attach(wl_buffer@' "$PROGRAM_LOG")" -ge 3 ]; }
if start_nested_sway 2; then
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

# --- sway killed outright ---
if show_up; then
    disown "$WL_COMPOSITOR_PID"  # no word from bash on its end
    kill -KILL "$WL_COMPOSITOR_PID"
    expect_exit_zero 1 "sway killed"
    WL_COMPOSITOR_PID=
    wait_until 3 no_user_process && pass "nothing of $WL_USER runs once sway is gone" ||
        fail "still running once sway was gone: $(user_processes | tr '\n' ';')"
fi
stop_sway
expect_nothing_left "sway"
finish
