#!/usr/bin/env bash
# What the show looks like in sway, pixel for pixel: the splash, then
# Image8, then Image2 from 10 s after the start, each equal to the scenario
# runner's screen of the same size, on one output at scale 1 (1280 x 720)
# and at scale 2 (2560 x 1440 at 192 dpi). The virtual pointer is made and
# moved over the show first (over the splash, then over the slide), and
# sway draws its pointer into the screenshots: equality also says that the
# pointer is hidden over the program's surfaces.
#
#   e2e_pixels.sh OMBRIVEL OMBRIVEL_SIM WL_VIRTUAL_POINTER
. "$(dirname "$0")/e2e_common.sh"

for setting in "1280x720 1 96" "2560x1440 2 192"; do
    read -r mode scale dpi <<<"$setting"
    at="at scale $scale ($mode)"
    draw_expected "$mode" "$dpi"
    start_sway "$mode" "$scale" || {
        fail "sway did not start $at"
        continue
    }
    # 200,150 in logical pixels; over the splash, then where the zone
    # re-centres (a move by 2 stays in it).
    if show_with_pointer 200 150; then
        pass "$at: the splash, with the pointer over it"
        point rel 2 2
        if wait_screen "image8-$SCREEN" 0; then
            pass "$at: Image8, with the pointer over it"
        else
            fail "$at: not Image8 with the pointer over it: $SCREEN_MISS"
        fi
        after_ms 9500
        wait_screen "image8-$SCREEN" 0 && pass "$at: still Image8 9.5 s after the start" ||
            fail "$at: not Image8 9.5 s after the start: $SCREEN_MISS"
        if wait_screen "image2-$SCREEN" 7; then
            if ((SCREEN_AT >= 9990)); then
                pass "$at: Image2 ${SCREEN_AT} ms after the start"
            else
                fail "$at: Image2 too early, ${SCREEN_AT} ms after the start"
            fi
        else
            fail "$at: Image2 never showed: $SCREEN_MISS"
        fi
        expect_running "$at: after 10 s"
    fi
    stop_program
    stop_sway
    expect_nothing_left "sway $at"
done
finish
