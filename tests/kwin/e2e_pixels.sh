#!/usr/bin/env bash
# What the show looks like in KWin, pixel for pixel, at the scales a
# Plasma desktop offers: on a 1280 x 720 (logical) virtual output at scale
# 1, 1.25, 1.5 and 2, the splash and then Image8 equal the scenario
# runner's screens of the output's device pixels at 96 dpi times the scale
# (1600 x 900 at 120 dpi for 1.25, 1920 x 1080 at 144 for 1.5). One KWin
# session per scale.
#
# The pointer is over the show from its start, and every screenshot is
# taken with the pointer as KWin shows it: equality also says that the
# pointer is hidden over the program's surface. That KWin draws its pointer
# into such screenshots is checked first, on the empty desktop. Once Image8
# shows, the pointer is moved over it, and screenshots with and without
# the pointer must be the same (hidden, whatever the pixels' exactness).
#
#   e2e_pixels.sh OMBRIVEL OMBRIVEL_SIM KWIN_FAKE_INPUT KWIN_SCREENSHOT
. "$(dirname "$0")/kwin_e2e_common.sh"

export SHOT_CURSOR=1
for setting in "1 1280x720 96" "1.25 1600x900 120" "1.5 1920x1080 144" "2 2560x1440 192"; do
    read -r scale size dpi <<<"$setting"
    at="at scale $scale ($size)"
    draw_expected "$size" "$dpi"
    start_kwin 1280 720 "$scale" || {
        fail "KWin did not start $at"
        continue
    }
    # The pointer device is made, and the pointer put at 200,150 (logical).
    if point abs 200 150; then
        SHOT_CURSOR='' screenshot_ppm "$SHOTS/$scale-desktop.ppm" && screenshot_ppm "$SHOTS/$scale-desktop-cursor.ppm" &&
            expect_differ "$SHOTS/$scale-desktop.ppm" "$SHOTS/$scale-desktop-cursor.ppm" \
                "$at: KWin draws its pointer into screenshots of the empty desktop"
    fi

    # Each screen is waited for by its top-left pixel first, then for all
    # of its pixels: a wrong screen fails in seconds, not at the bound.
    launch
    if ! wait_corner "splash-$SCREEN" 10; then
        fail "$at: no screenshot had the splash's top-left pixel in 10 s"
    elif SCREEN_PAST=image8-$SCREEN wait_screen "splash-$SCREEN" 2; then
        pass "$at: the splash, the pointer over it (${SCREEN_AT} ms after the launch)"
    else
        fail "$at: not the splash: $SCREEN_MISS"
    fi
    if ! wait_corner "image8-$SCREEN" 10; then
        fail "$at: no screenshot had Image8's top-left pixel in 10 s"
    elif wait_screen "image8-$SCREEN" 2; then
        pass "$at: Image8, the pointer over it (${SCREEN_AT} ms after the launch)"
    else
        fail "$at: not Image8: $SCREEN_MISS"
    fi
    # A move by 2 (logical) stays in the zone.
    point rel 2 2 && sleep 0.3
    screenshot_ppm "$SHOTS/$scale-moved-cursor.ppm" && SHOT_CURSOR='' screenshot_ppm "$SHOTS/$scale-moved.ppm" &&
        expect_same "$SHOTS/$scale-moved.ppm" "$SHOTS/$scale-moved-cursor.ppm" \
            "$at: the pointer moved over the show is hidden (screenshots with and without it)"
    expect_running "$at: after the move"
    stop_program
    stop_kwin
    expect_nothing_left "KWin $at"
done
finish
