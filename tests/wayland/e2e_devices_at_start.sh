#!/usr/bin/env bash
# The pointer and the keyboard that a session has before the program
# starts, as on any desktop, work as well as those that come later: in
# sway (scale 1), with the virtual pointer made and put at 200,150 before
# the launch, the pointer is hidden over the splash and over Image8 (the
# screenshots equal the runner's screens), and after a slow move seen in
# the zone a 20-pixel move ends the show with status 0; with a virtual
# keyboard made before the launch (and kept), a key typed on another one
# ends the show with status 0. And a pointer that comes only after the
# zone was placed round the screen's centre (a mouse plugged in during the
# show, which sway puts where its cursor was) starts in the zone: small
# moves keep the show, a 23-pixel move ends it.
#
#   e2e_devices_at_start.sh OMBRIVEL OMBRIVEL_SIM WL_VIRTUAL_POINTER
. "$(dirname "$0")/e2e_common.sh"

draw_expected 1280x720
start_sway 1280x720 1 || exit 1

# --- the pointer ---
point abs 200 150
launch WAYLAND_DEBUG=1
wait_screen "splash-$SCREEN" 4 && pass "the pointer made before the start is hidden over the splash" ||
    fail "the splash with the pointer made before the start: $SCREEN_MISS"
# Past the splash and the zone's re-centring on 200,150.
after_ms 4000
wait_screen "image8-$SCREEN" 1 && pass "the pointer made before the start is hidden over Image8" ||
    fail "Image8 with the pointer made before the start: $SCREEN_MISS"
point rel 1 0 && point rel 0 1 && sleep 0.3 && expect_running "a slow move in the zone"
point abs 220 151 && expect_exit_zero 2 "20 pixels out of the zone, with the pointer made before the start"
grep -q 'wl_seat@[0-9]*\.get_pointer' "$PROGRAM_LOG" || fail "the program never asked the seat for its pointer"
pointer_stop

# --- the keyboard ---
keyboards() { swaymsg_ -t get_inputs -r | grep -c '"type": "keyboard"'; }
as_user_bg "$WORK/keyboard.log" wtype -s 15000
holder=$WL_BG_PID
if wait_until 5 test "$(keyboards)" -ge 1; then
    launch WAYLAND_DEBUG=1
    if wait_screen "image8-$SCREEN" 10; then
        key -s 400 -k q
        expect_exit_zero 2 "the letter q, with a keyboard made before the start"
        grep -q 'wl_seat@[0-9]*\.get_keyboard' "$PROGRAM_LOG" || fail "the program never asked the seat for its keyboard"
    else
        fail "Image8 never showed: $SCREEN_MISS"
    fi
else
    fail "wtype's keyboard never came"
fi
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

# --- a pointer that comes later ---
launch
if wait_screen "image8-$SCREEN" 10; then
    after_ms 3500  # the zone has re-centred, with no pointer known
    pointer_start
    point rel 1 0 && point rel 0 1 && sleep 0.3 && expect_running "a pointer made during the show, moved a little"
    point rel 22 0 && expect_exit_zero 2 "23 pixels from where the pointer came"
else
    fail "Image8 never showed: $SCREEN_MISS"
fi
pointer_stop

stop_program
stop_sway
expect_nothing_left "sway"
finish
