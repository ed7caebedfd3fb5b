#!/usr/bin/env bash
# The show at the scale of the output it is on, in sway:
# - two outputs of scales 2 and 1: on whichever of them the show lands (the
#   focused one), it is drawn at that output's device pixels and density,
#   equal to the runner's screen of that size, and the other output is left
#   as it was;
# - a scale that changes during the show (1 to 2 on a 1280 x 720 output,
#   whose device pixels stay): the picture stays pixel for pixel, and the
#   zone round the pointer stays 30 device pixels wide (15 surface units at
#   scale 2): 7 units right of its centre stays in it, 8 end the show.
#
#   e2e_scales.sh OMBRIVEL OMBRIVEL_SIM WL_VIRTUAL_POINTER
. "$(dirname "$0")/e2e_common.sh"

# --- two outputs of different scales ---
for setting in "2560x1440 2 1280x720 1 192" "1280x720 1 2560x1440 2 96"; do
    read -r mode scale other other_scale dpi <<<"$setting"
    at="on a scale-$scale output beside a scale-$other_scale one"
    draw_expected "$mode" "$dpi"
    if ! start_sway "$mode" "$scale" "$other" "$other_scale"; then
        fail "sway did not start with two outputs"
        continue
    fi
    screenshot_ppm "$SHOTS/other-before.ppm" HEADLESS-2
    launch
    if wait_screen "image8-$SCREEN" 10 HEADLESS-1; then
        pass "$at: Image8 at its device pixels ($mode at $dpi dpi)"
        screenshot_ppm "$SHOTS/other-during.ppm" HEADLESS-2
        cmp -s "$SHOTS/other-before.ppm" "$SHOTS/other-during.ppm" && pass "$at: the other output is left as it was" ||
            fail "$at: the other output changed: $(differing_pixels "$SHOTS/other-before.ppm" "$SHOTS/other-during.ppm") pixels"
    else
        fail "$at: Image8 never showed at $mode: $SCREEN_MISS"
    fi
    stop_program
    stop_sway
    expect_nothing_left "sway with two outputs"
done

# --- the scale changes during the show ---
# The pointer is there from the start. The scale changes while the splash
# shows: the pointer's place in device pixels changes with it, before the
# zone re-centres under it (a second after the splash has gone).
draw_expected 1280x720
start_sway 1280x720 1 || exit 1
point abs 200 150
launch
if wait_screen "splash-$SCREEN" 10; then
    swaymsg_ output HEADLESS-1 scale 2 >/dev/null || fail "sway did not take the new scale"
    after_ms 4000
    if wait_screen "image8-$SCREEN" 3; then
        pass "after the scale went from 1 to 2: Image8 pixel for pixel"
    else
        fail "after the scale went from 1 to 2: $SCREEN_MISS"
    fi
    point rel 1 0 && point rel 0 1 && sleep 0.3 && expect_running "at scale 2: a slow move in the zone"
    point rel 6 0 && sleep 0.3 && expect_running "at scale 2: 7 units (14 device pixels) right of the zone's centre"
    point rel 1 0 && expect_exit_zero 2 "at scale 2: 8 units (16 device pixels) right of the zone's centre"
else
    fail "the splash never showed at scale 1: $SCREEN_MISS"
fi
pointer_stop
stop_program
stop_sway
expect_nothing_left "sway whose scale changed"
finish
