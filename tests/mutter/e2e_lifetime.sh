#!/usr/bin/env bash
# How the show ends without the user in mutter 43 (headless, 1280 x 720):
# SIGTERM, SIGINT and SIGHUP end it with status 0 within a second; mutter's
# end ends it with status 0 within two, whether mutter ends (SIGTERM, once
# the remote desktop session is closed: mutter 43 does not end with one
# open) or is killed (SIGKILL). Nothing of the program or of mutter runs
# then (only the bus, PipeWire and mutter_remote outlive mutter), and
# nothing of the test user once the session has ended.
#
#   e2e_lifetime.sh OMBRIVEL OMBRIVEL_SIM MUTTER_REMOTE
. "$(dirname "$0")/mutter_e2e_common.sh"

draw_expected 1280x720
start_mutter 1280x720 || exit 1
for signal in TERM INT HUP; do
    if show_up; then
        kill -"$signal" "$PROGRAM_PID"
        expect_exit_zero 1 "SIG$signal"
    fi
done
stop_mutter
expect_nothing_left "mutter, after the signals"

# --- mutter's end ---
for how in TERM KILL; do
    start_mutter 1280x720 || {
        fail "mutter did not start"
        continue
    }
    if show_up; then
        if [ "$how" = TERM ]; then
            mutter_remote_stop
            sleep 0.5
            expect_running "the remote desktop session closed (the seat without pointer and keyboard)"
        fi
        disown "$WL_COMPOSITOR_PID"  # no word from bash on its end
        kill -"$how" "$WL_COMPOSITOR_PID"
        expect_exit_zero 2 "mutter ended by SIG$how"
        if wait_until 5 not_alive "$WL_COMPOSITOR_PID"; then
            WL_COMPOSITOR_PID=
            wait_until 3 mutter_outlived && pass "SIG$how: nothing of the program or of mutter left" ||
                fail "SIG$how: still running once mutter was gone: $(user_processes | tr '\n' ';')"
        else
            fail "mutter did not end on SIG$how"
        fi
    fi
    stop_mutter
    expect_nothing_left "mutter ended by SIG$how"
done
finish
