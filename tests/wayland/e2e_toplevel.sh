#!/usr/bin/env bash
# Where the compositor offers no layer shell (Weston 10 and mutter 43,
# headless, one 1280 x 720 screen at scale 1) the show is a fullscreen
# xdg toplevel over everything, one body for both: the splash, then
# Image8, each equal pixel for pixel over the whole screen to the scenario
# runner's screen at 96 dpi; SIGTERM ends it with status 0, and nothing of
# the test user is left once the session has ended.
# - Weston shows its panel along the top: equality says that the panel is
#   covered too. Headless Weston has no seat: nothing moves a pointer.
# - mutter's frames have its pointer drawn in (cursor mode embedded) and
#   the pointer is over the show, put at 200,150 before the start and moved
#   by 2,2 over Image8: equality also says that the pointer is hidden over
#   the show, and the program hears the move and runs on.
#
#   e2e_toplevel.sh weston|mutter OMBRIVEL OMBRIVEL_SIM TOOL...
COMPOSITOR=${1:-}
shift
. "$(dirname "$0")/compositor_e2e.sh"

case $COMPOSITOR in
weston) pointer_over=false ;;
mutter) pointer_over=true ;;
*)
    echo "FAIL: e2e_toplevel.sh runs in weston or mutter, not $COMPOSITOR" >&2
    exit 1
    ;;
esac
hidden=
$pointer_over && hidden=", the pointer hidden"

draw_expected 1280x720 96
if [ "$COMPOSITOR" = weston ]; then
    WESTON_PANEL=top session_start weston || exit 1
    screenshot "$SHOTS/weston-panel.png" && pass "Weston with its panel" || fail "no screenshot of Weston"
else
    session_start "$COMPOSITOR" || exit 1
fi

if $pointer_over; then
    # The frames show the pointer: the compositor draws it once it has moved.
    screenshot_ppm "$SHOTS/no-pointer.ppm" || fail "no frame from $COMPOSITOR_NAME"
    pointer_drawn() { screenshot_ppm "$SHOTS/pointer.ppm" && ! cmp -s "$SHOTS/no-pointer.ppm" "$SHOTS/pointer.ppm"; }
    session_input abs 200 150 || fail "the input client did not move the pointer"
    wait_until 3 pointer_drawn && pass "the frames show $COMPOSITOR_NAME's pointer" ||
        fail "no frame showed the pointer at 200,150: the pointer's hiding cannot be seen"
fi

# The splash lasts a second and a screenshot takes a fifth of one: a launch
# whose splash no screenshot caught is tried again, three times at most.
for _ in 1 2 3; do
    show_launch WAYLAND_DEBUG=1
    if SCREEN_PAST=image8-$SCREEN wait_screen "splash-$SCREEN" 10; then
        pass "the splash over the whole screen$hidden, ${SCREEN_AT} ms after the start"
        break
    fi
    [[ $SCREEN_MISS == image8* ]] || break
    echo "note: no screenshot caught the splash; launching again" >&2
done
[ -n "$SCREEN_AT" ] || fail "the splash never showed: $SCREEN_MISS"
if wait_screen "image8-$SCREEN" 5; then
    pass "Image8 over the whole screen$hidden, ${SCREEN_AT} ms after the start"
else
    fail "Image8 never covered the screen: $SCREEN_MISS"
fi
grep -q 'xdg_toplevel@[0-9]*\.set_fullscreen(' "$PROGRAM_LOG" && pass "a fullscreen toplevel" ||
    fail "the program never asked for a fullscreen toplevel"

if $pointer_over; then
    grep -q 'wl_pointer@[0-9]*\.enter(' "$PROGRAM_LOG" || fail "the pointer never entered the program's surfaces"
    # Past the zone's re-centring on 200,150: a move by 2,2 stays in it,
    # and the pointer stays hidden.
    after_ms 3500
    motions() { grep -c 'wl_pointer@[0-9]*\.motion(' "$PROGRAM_LOG"; }
    before=$(motions)
    session_input rel 2 2 || fail "the input client did not move the pointer"
    wait_until 2 test "$(motions)" -gt "$before" || fail "the program never heard the move by 2,2"
    if wait_screen "image8-$SCREEN" 1; then
        pass "Image8 after a move over it, the pointer hidden"
    else
        fail "not Image8 after a move over it: $SCREEN_MISS"
    fi
    expect_running "a move by 2,2 inside the zone"
fi

kill -TERM "$PROGRAM_PID"
expect_exit_zero 1 "SIGTERM"
session_stop
expect_nothing_left "$COMPOSITOR_NAME"
finish
