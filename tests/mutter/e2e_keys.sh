#!/usr/bin/env bash
# Keys and the show in mutter 43 (headless, 1280 x 720), typed by the
# remote desktop session's keyboard:
# - a key held down since before the start (pressed before the launch and
#   held while the show covers the screen) counts as a key press, as
#   auto-repeat would deliver it: the show ends with status 0 while it is
#   still held. mutter tells the program of the held key in
#   wl_keyboard.enter (checked here: else the case would say nothing of
#   the program);
# - during the show, Tab ends nothing and the letter q ends it with
#   status 0.
#
#   e2e_keys.sh OMBRIVEL OMBRIVEL_SIM MUTTER_REMOTE
. "$(dirname "$0")/mutter_e2e_common.sh"

readonly KEY_TAB=15 KEY_Q=16

draw_expected 1280x720
start_mutter 1280x720 || exit 1

# --- a key held down since before the start ---
# True once the show covers the screen (its splash or Image8), or once it
# has ended.
covered_or_ended() {
    running || return 0
    screenshot_ppm "$SHOTS/held.ppm" &&
        { cmp -s "$SHOTS/held.ppm" "$EXPECTED/splash-$SCREEN.ppm" || cmp -s "$SHOTS/held.ppm" "$EXPECTED/image8-$SCREEN.ppm"; }
}
what="the letter q held down since before the start"
if remote key $KEY_Q press; then
    mutter_launch WAYLAND_DEBUG=1
    if ! wait_until 10 covered_or_ended; then
        fail "$what: the show never covered the screen"
        remote key $KEY_Q release
    elif ! running; then
        expect_exit_zero 1 "$what, at the start"
        remote key $KEY_Q release
    else
        expect_exit_zero 3 "$what, held over the show"
        remote key $KEY_Q release || fail "mutter_remote did not release the key"
    fi
    held=$(held_keys_at_enter)
    case $held in
    4) pass "mutter told the program of the held key (wl_keyboard.enter with one key)" ;;
    "") fail "the program never had the keyboard" ;;
    *) fail "mutter told the program of $((held / 4)) held keys, not one" ;;
    esac
else
    fail "mutter_remote did not press the key"
fi
stop_program

# --- keys during the show ---
mutter_launch WAYLAND_DEBUG=1
if wait_screen "image8-$SCREEN" 10; then
    remote key $KEY_TAB press && remote key $KEY_TAB release || fail "mutter_remote did not type Tab"
    wait_until 3 key_presses 1 || fail "the program never heard Tab"
    sleep 0.3
    expect_running "Tab"
    remote key $KEY_Q press && remote key $KEY_Q release || fail "mutter_remote did not type q"
    expect_exit_zero 2 "the letter q"
else
    fail "Image8 never showed: $SCREEN_MISS"
fi

stop_program
stop_mutter
expect_nothing_left "mutter"
finish
