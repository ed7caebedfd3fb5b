#!/usr/bin/env bash
# The show's exit watch in sway (scale 1), one launch of the program per
# case, its pointer moved by the virtual pointer and its keys typed by
# wtype:
# - after a slow move seen inside the 30 x 30 zone, 14 pixels right and 15
#   left of its centre end nothing, 16 left ends the show; 15 right ends it
#   (the zone is half open);
# - moves during the splash end nothing, even out of the first zone; the
#   zone re-centres where the pointer rests then;
# - a jump out of the zone, without a move seen inside, ends nothing;
# - clicks without movement end nothing;
# - Tab and Shift+Tab end nothing; Esc, a letter, Shift alone (at its
#   press) and Ctrl+Tab each end the show;
# - with two outputs, the pointer moving onto the other one after a move
#   seen in the zone ends the show, and that output is left uncovered.
# Every end is with status 0.
#
# The pointer is made while the splash shows, the keyboard by each wtype:
# each case is about its rule, whatever becomes of the devices present
# before the start (e2e_devices_at_start.sh).
#
#   e2e_exit_watch.sh OMBRIVEL OMBRIVEL_SIM WL_VIRTUAL_POINTER
. "$(dirname "$0")/e2e_common.sh"

draw_expected 1280x720

start_sway 1280x720 1 || exit 1

# --- the zone's edges, after a slow move seen inside it ---
if show_with_pointer 400 300; then
    point rel 1 0 && point rel 0 1 && sleep 0.3
    expect_running "slow moves inside the zone round 400,300"
    point abs 414 300 && sleep 0.3 && expect_running "14 pixels right of the zone's centre"
    point abs 385 300 && sleep 0.3 && expect_running "15 pixels left of the zone's centre"
    point abs 384 300 && expect_exit_zero 2 "16 pixels left of the zone's centre"
fi
if show_with_pointer 400 300; then
    point rel 1 0 && sleep 0.3 && expect_running "a slow move inside the zone"
    point abs 415 300 && expect_exit_zero 2 "15 pixels right of the zone's centre (outside the half-open zone)"
fi

# --- moves during the splash; the zone re-centres ---
# The first zone is round the screen's centre (no pointer known at the
# start): the pointer comes there, moves inside it and leaves it, all while
# the splash shows.
if SPLASH_MOVES="rel 2 0;abs 900 500" show_with_pointer 640 360; then
    expect_running "moves in and out of the first zone during the splash"
    point rel 3 3 && sleep 0.3 && expect_running "a small move near 900,500, where the zone re-centred"
    point abs 916 500 && expect_exit_zero 2 "16 pixels from 900,500"
fi

# --- a jump out of the zone, never seen inside it ---
if show_with_pointer 400 300; then
    point abs 500 300 && sleep 0.3 && expect_running "a jump from the zone's centre 100 pixels away"
    point abs 400 300 && point abs 401 300 && sleep 0.3 && expect_running "back in the zone"
    point abs 420 300 && expect_exit_zero 2 "then out of it"
fi

# --- clicks without movement ---
if show_with_pointer 400 300; then
    point press left && point release left && point press right && point release right && sleep 0.5
    expect_running "left and right clicks without movement"
    point rel 1 0 && point abs 420 300 && expect_exit_zero 2 "then a move out of the zone"
fi

# --- keys ---
pointer_stop
# wtype makes a keyboard of its own for each run; the program takes it up
# when the seat says so, so each run waits (-s) before its first key.
# Whether a key came at all is read from the program's Wayland trace.
# wtype's -M sets the modifiers without a key press of their own: Tab
# comes with Shift held, as after a Shift pressed before the program had
# the keyboard (a Shift pressed in the show ends it, below).
launch WAYLAND_DEBUG=1
if wait_screen "image8-$SCREEN" 10; then
    key -s 400 -k Tab
    wait_until 3 key_presses 1 || fail "the program never heard Tab"
    sleep 0.3
    expect_running "Tab"
    key -s 400 -M shift -k Tab -m shift
    wait_until 3 key_presses 2 || fail "the program never heard Shift+Tab"
    sleep 0.3
    expect_running "Shift+Tab (Shift held as a modifier)"
    key -s 400 -k Escape
    expect_exit_zero 2 "Esc"
else
    fail "Image8 never showed: $SCREEN_MISS"
fi

# One launch per key that ends the show. Shift alone is held for two
# seconds: the show ends at its press.
for keys in "-P Shift_L -s 2000 -p Shift_L|Shift alone, at its press" "-k q|the letter q" \
    "-M ctrl -k Tab -m ctrl|Ctrl+Tab"; do
    what=${keys#*|}
    launch
    if wait_screen "image8-$SCREEN" 10; then
        # shellcheck disable=SC2086 # the options are words
        as_user timeout 10 wtype -s 400 ${keys%%|*} &
        typist=$!
        expect_exit_zero 2 "$what"
        if [[ $what == Shift* ]]; then
            not_alive "$typist" && fail "Shift alone: the show ended only once Shift was let go" ||
                pass "Shift alone: the show ended while Shift was held"
        fi
        wait "$typist"
    else
        fail "Image8 never showed: $SCREEN_MISS"
    fi
done

stop_sway
expect_nothing_left "sway with one output"

# --- two outputs: the pointer moves onto the other one ---
if start_sway 1280x720 1 1280x720 1; then
    focused=$(focused_output)
    [ "$focused" = HEADLESS-1 ] || fail "sway focuses $focused at its start, not HEADLESS-1"
    screenshot_ppm "$SHOTS/other-output-before.ppm" HEADLESS-2
    # The zone round 1275,360 on HEADLESS-1 reaches over its right edge:
    # 10 pixels right of the centre is on HEADLESS-2 and still in the zone,
    # so only the pointer leaving the program's surface can end the show.
    # The pointer moves over both outputs (--layout: 2560 x 720 logical).
    if LAUNCH_ENV=WAYLAND_DEBUG=1 POINTER_OPTIONS="--layout --extent 2560 720" SHOW_OUTPUT=HEADLESS-1 \
        show_with_pointer 1275 360; then
        screenshot_ppm "$SHOTS/other-output-during.ppm" HEADLESS-2
        cmp -s "$SHOTS/other-output-before.ppm" "$SHOTS/other-output-during.ppm" &&
            pass "the other output is left as it was" ||
            fail "the other output changed under the show: $(differing_pixels "$SHOTS/other-output-before.ppm" "$SHOTS/other-output-during.ppm") pixels"
        point rel 1 0 && sleep 0.3 && expect_running "a slow move inside the zone by the output's edge"
        point rel 10 0 && expect_exit_zero 2 "the pointer onto the other output"
        # What the program heard last of its pointer: that it left.
        last=$(grep -o 'wl_pointer@[0-9]*\.\(enter\|leave\|motion\|button\)' "$PROGRAM_LOG" | tail -n 1)
        [[ $last == *.leave ]] && pass "the compositor said the pointer left the program's surface" ||
            fail "the last pointer event the program heard was ${last:-none}, not a leave"
    fi
    stop_sway
    expect_nothing_left "sway with two outputs"
else
    fail "sway with two outputs did not start"
fi
finish
