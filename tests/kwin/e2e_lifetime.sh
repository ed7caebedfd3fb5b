#!/usr/bin/env bash
# How the show ends without the user, in KWin (scale 1): SIGTERM, SIGINT
# and SIGHUP end it with status 0 within a second; KWin ended (SIGTERM, as
# a session's end does) ends it with status 0 within two, and nothing of
# the test user is left running then: KWin's session bus goes with KWin.
#
#   e2e_lifetime.sh OMBRIVEL OMBRIVEL_SIM KWIN_FAKE_INPUT KWIN_SCREENSHOT
. "$(dirname "$0")/kwin_e2e_common.sh"

draw_expected 1280x720 96
start_kwin 1280 720 1 || exit 1

# show_up: launches the program and waits for its splash or Image8 (their
# top-left pixels).
show_up() {
    launch
    wait_corner "splash-$SCREEN" 10 || wait_corner "image8-$SCREEN" 0 || {
        fail "the show never came (neither the splash's nor Image8's top-left pixel in 10 s)"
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

if show_up; then
    kill -TERM "$KWIN_PID"
    expect_exit_zero 2 "KWin ended"
    KWIN_PID=
    if wait_until 3 no_user_process; then
        pass "nothing of $WL_USER runs once KWin has ended"
    else
        fail "still running once KWin had ended: $(user_processes | tr '\n' ';')"
    fi
fi
stop_kwin
expect_nothing_left "KWin"
finish
