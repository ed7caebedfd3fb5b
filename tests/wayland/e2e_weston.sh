#!/usr/bin/env bash
# Where the compositor offers no layer shell (Weston 10, headless, scale 1,
# its panel shown along the top) the show is a fullscreen toplevel over
# everything: the splash, then Image8, each equal pixel for pixel over the
# whole output to the scenario runner's 1280 x 720 screen, so the panel is
# covered too; SIGTERM ends it with status 0. Headless Weston has no seat:
# nothing here moves a pointer or types.
#
#   e2e_weston.sh OMBRIVEL OMBRIVEL_SIM WL_VIRTUAL_POINTER
. "$(dirname "$0")/e2e_common.sh"

draw_expected 1280x720
WESTON_PANEL=top start_weston 1280x720 1 || exit 1
weston_screenshot "$SHOTS/weston-panel.png" && pass "Weston with its panel" || fail "no screenshot of Weston"

# The splash lasts a second and a screenshot takes a fifth of one: a launch
# whose splash no screenshot caught is tried again, three times at most.
for _ in 1 2 3; do
    launch WAYLAND_DEBUG=1
    if SCREEN_PAST=image8-$SCREEN wait_screen "splash-$SCREEN" 10; then
        pass "the splash over the whole output, ${SCREEN_AT} ms after the start"
        break
    fi
    [[ $SCREEN_MISS == image8* ]] || break
    echo "note: no screenshot caught the splash; launching again" >&2
done
[ -n "$SCREEN_AT" ] || fail "the splash never showed: $SCREEN_MISS"
if wait_screen "image8-$SCREEN" 5; then
    pass "Image8 over the whole output, ${SCREEN_AT} ms after the start"
else
    fail "Image8 never covered the output: $SCREEN_MISS"
fi
grep -q 'xdg_toplevel@[0-9]*\.set_fullscreen(' "$PROGRAM_LOG" && pass "a fullscreen toplevel" ||
    fail "the program never asked for a fullscreen toplevel"
kill -TERM "$PROGRAM_PID"
expect_exit_zero 1 "SIGTERM"
stop_weston
expect_nothing_left "Weston"
finish
