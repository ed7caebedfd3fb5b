#!/usr/bin/env bash
# The show's exit watch in KWin, its input made by KWin's fake-input
# protocol (kwin_fake_input), one launch of the program per case:
# - keys (scale 1): Tab ends nothing, the letter q ends the show; a key
#   already held when the show appears (pressed before the launch, let go
#   only after) ends it, as auto-repeat would deliver it (Shift+Tab is
#   sway's to test: fake input has no modifier without its key's press,
#   and Shift's press ends the show);
# - touch (scale 1): a touch inside the zone ends nothing (a move seen
#   there), a touch outside it then ends the show;
# - the 30 x 30 zone, after a move seen inside it, at scale 1 and at 1.5:
#   moves to its edges end nothing, a move just out of it ends the show,
#   on either side.
# Every end is with status 0. The screens are told apart by their top-left
# pixel (show_up_with_pointer): e2e_pixels.sh checks their pixels.
#
#   e2e_input.sh OMBRIVEL OMBRIVEL_SIM KWIN_FAKE_INPUT KWIN_SCREENSHOT
. "$(dirname "$0")/kwin_e2e_common.sh"

# The program's Wayland trace (WAYLAND_DEBUG=1) has COUNT touch downs.
touch_downs() { [ "$(grep -c 'wl_touch@[0-9]*\.down(' "$PROGRAM_LOG")" -ge "$1" ]; }
# KWin has told the program of a seat with touch (capability bit 4).
seat_has_touch() { grep -qE 'wl_seat@[0-9]+\.capabilities\(([4-7]|1[2-5])\)' "$PROGRAM_LOG"; }

keys_case() {
    # Whether a key came at all is read from the program's trace.
    launch WAYLAND_DEBUG=1
    wait_corner "image8-$SCREEN" 10 || {
        fail "keys: Image8 never came (its top-left pixel, 10 s after the launch)"
        return
    }
    point key tab press && point key tab release || return
    wait_until 3 key_presses 1 || fail "the program never heard Tab"
    sleep 0.3
    expect_running "Tab" || return
    point key q press
    expect_exit_zero 2 "the letter q"
    point key q release
}

# A key pressed before the launch and held until the show covers the screen.
held_key_case() {
    point key a press || return
    launch
    if wait_corner "image8-$SCREEN" 10 || ! running; then
        expect_exit_zero 3 "the letter a, held as the show appeared"
    else
        fail "held key: Image8 never came (its top-left pixel, 10 s after the launch)"
    fi
    point key a release
}

# The zone re-centres round 400,300, where no move has been seen yet.
touch_case() {
    LAUNCH_ENV=WAYLAND_DEBUG=1 show_up_with_pointer 400 300 || return
    seat_has_touch || fail "touch: KWin's seat never offered touch to the program"
    point touch down 1 403 300 && point touch up 1 || return
    if ! wait_until 2 touch_downs 1; then
        grep -q 'wl_seat@[0-9]*\.get_touch(' "$PROGRAM_LOG" &&
            echo "note: the program has the seat's touch, but its trace has no wl_touch.down" >&2 ||
            echo "note: the program never took the seat's touch (no wl_seat.get_touch in its trace)" >&2
    fi
    sleep 0.3
    expect_running "a touch inside the zone, 3 pixels right of its centre" || return
    point touch down 2 500 300 || return
    expect_exit_zero 2 "then a touch outside it, 100 pixels right"
    point touch up 2
}

# zone_case AT SIDE IN_RIGHT IN_LEFT OUT: with the zone round 400,300 (a
# slow move to 401 seen inside it), moves to IN_RIGHT then IN_LEFT (x,
# logical; y stays 300) end nothing, and one to OUT ends the show. SIDE
# names OUT's side. device X prints X's distance from the centre in device
# pixels.
device() { awk -v x="$1" -v s="$scale" 'BEGIN { printf "%+g device pixels", (x - 400) * s }'; }
zone_case() {
    local at=$1 side=$2 x
    shift 2
    show_up_with_pointer 400 300 || return
    point abs 401 300 && sleep 0.3 || return
    expect_running "$at: a slow move inside the zone round 400,300" || return
    for x in "${@:1:$#-1}"; do
        point abs "$x" 300 && sleep 0.3 || return
        expect_running "$at: to $x,300, $(device "$x") from the zone's centre" || return
    done
    x=${!#}
    point abs "$x" 300 && expect_exit_zero 2 "$at: to $x,300, $(device "$x") from the zone's centre ($side, out)"
}

draw_expected 1280x720 96
start_kwin 1280 720 1 || exit 1
keys_case
held_key_case
touch_case

# The zone, round the device pixel P where the pointer rests (400,300
# logical: P = 400 x SCALE), spans P.x-15 to P.x+14. Each row: SCALE,
# device size and dpi, then x positions (logical): the right edge, the left
# edge, just out on the left, just out on the right. At 1.5 a logical
# pixel is 1.5 device pixels, and half a device pixel could round either
# way: 409 is 13.5 right (13 or 14: in either way), 390 exactly 15 left
# (in), 389 16.5 left (16 or 17: out either way), 410 exactly 15 right (out).
for row in "1 1280x720 96 414 385 384 415" "1.5 1920x1080 144 409 390 389 410"; do
    read -r scale size dpi in_right in_left out_left out_right <<<"$row"
    if [ "$scale" != 1 ]; then
        stop_kwin
        expect_nothing_left "KWin at scale 1"
        draw_expected "$size" "$dpi"
        start_kwin 1280 720 "$scale" || {
            fail "KWin did not start at scale $scale"
            continue
        }
    fi
    zone_case "at scale $scale" left "$in_right" "$in_left" "$out_left"
    zone_case "at scale $scale" right "$out_right"
done

stop_kwin
expect_nothing_left "KWin at scale 1.5"
finish
