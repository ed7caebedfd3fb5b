#!/usr/bin/env bash
# Any key but Tab ends the slideshow with status 0: modifier keys on their
# own, Alt, F10. One program run per key, one X server.
. "$(dirname "$0")/e2e_common.sh"

start_xvfb 1280x800 || exit 1
xdotool mousemove 400 300

for key in Shift_L Control_R Alt_L F10; do
    start_ombrivel
    wait_for_windows || finish
    sleep 0.2
    xdotool key "$key"
    expect_exit_zero 1 "the key $key"
done
finish
