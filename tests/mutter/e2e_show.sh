#!/usr/bin/env bash
# The show in mutter 43 (headless, one 1280 x 720 monitor at scale 1),
# which has no layer shell: a fullscreen xdg toplevel, its splash and then
# Image8 each equal pixel for pixel over the whole monitor to the scenario
# runner's screen at 96 dpi. The frames have mutter's pointer drawn in
# (cursor mode embedded) and the pointer is over the show, put at 200,150
# before the start and moved by 2,2 over Image8: equality also says that
# the pointer is hidden over the show.
#
#   e2e_show.sh OMBRIVEL OMBRIVEL_SIM MUTTER_REMOTE
. "$(dirname "$0")/mutter_e2e_common.sh"

draw_expected 1280x720 96
start_mutter 1280x720 || exit 1

# The frames show the pointer: mutter draws it once it has moved.
screenshot_ppm "$SHOTS/no-pointer.ppm" || fail "no frame from mutter"
pointer_drawn() { screenshot_ppm "$SHOTS/pointer.ppm" && ! cmp -s "$SHOTS/no-pointer.ppm" "$SHOTS/pointer.ppm"; }
remote abs 200 150 || fail "mutter_remote did not move the pointer"
wait_until 3 pointer_drawn && pass "the frames show mutter's pointer" ||
    fail "no frame showed the pointer at 200,150: the pointer's hiding cannot be seen"

# The splash lasts a second: a launch whose splash no frame caught is
# tried again, three times at most.
for _ in 1 2 3; do
    mutter_launch WAYLAND_DEBUG=1
    if SCREEN_PAST=image8-$SCREEN wait_screen "splash-$SCREEN" 10; then
        pass "the splash over the whole monitor, the pointer hidden, ${SCREEN_AT} ms after the start"
        break
    fi
    [[ $SCREEN_MISS == image8* ]] || break
    echo "note: no frame caught the splash; launching again" >&2
done
[ -n "$SCREEN_AT" ] || fail "the splash never showed: $SCREEN_MISS"
if wait_screen "image8-$SCREEN" 5; then
    pass "Image8 over the whole monitor, the pointer hidden, ${SCREEN_AT} ms after the start"
else
    fail "Image8 never covered the monitor: $SCREEN_MISS"
fi
grep -q 'xdg_toplevel@[0-9]*\.set_fullscreen(' "$PROGRAM_LOG" && pass "a fullscreen toplevel" ||
    fail "the program never asked for a fullscreen toplevel"
grep -q 'wl_pointer@[0-9]*\.enter(' "$PROGRAM_LOG" || fail "the pointer never entered the program's surfaces"

# Past the zone's re-centring on 200,150: a move by 2,2 stays in it, and
# the pointer stays hidden.
after_ms 3500
motions() { grep -c 'wl_pointer@[0-9]*\.motion(' "$PROGRAM_LOG"; }
before=$(motions)
remote rel 2 2 || fail "mutter_remote did not move the pointer"
wait_until 2 test "$(motions)" -gt "$before" || fail "the program never heard the move by 2,2"
if wait_screen "image8-$SCREEN" 1; then
    pass "Image8 after a move over it, the pointer hidden"
else
    fail "not Image8 after a move over it: $SCREEN_MISS"
fi
expect_running "a move by 2,2 inside the zone"

stop_program
stop_mutter
expect_nothing_left "mutter"
finish
