#!/usr/bin/env bash
# The pointer's hot zone: about two seconds after start the 30 x 30 zone is
# centred where the pointer rests. Slow moves inside it end nothing; moving
# 16 pixels out of it ends the program with status 0 within a second.
. "$(dirname "$0")/e2e_common.sh"

start_xvfb 1280x800 || exit 1
xdotool mousemove 400 300
start_ombrivel
wait_for_windows || finish

# The zone moves under the pointer once the splash has closed (about 2 s
# after the windows were made); wait past that.
sleep 2.5
for step in "401 300" "402 300" "402 301" "401 301"; do
    xdotool mousemove $step
    sleep 0.1
done
sleep 0.3
running && pass "slow moves inside the zone end nothing" || fail "a move inside the zone ended the program"

xdotool mousemove 417 301
expect_exit_zero 1 "moving 16 pixels out of the zone"
finish
