# Sourced by the mutter end-to-end scripts: ../wayland/e2e_common.sh's
# launch, waits and pictures (launch, wait_screen, expect_exit_zero,
# draw_expected, ...) over a mutter session of mutter_session.sh, whose
# screenshots are mutter_remote's frames.
#
# Every script is called as: SCRIPT OMBRIVEL OMBRIVEL_SIM MUTTER_REMOTE
#
#   mutter_launch [VAR=VALUE...]   launch, once no earlier launch's window
#                            is on the screen (see screen_clear)
#   show_up [VAR=VALUE...]   launches the program (mutter_launch) and
#                            waits for its splash, or Image8 when no
#                            screenshot caught the splash
#   held_keys_at_enter       prints the size of the key array of the last
#                            wl_keyboard.enter in the program's trace
#                            (WAYLAND_DEBUG=1), nothing before one

# e2e_common.sh checks the compositor's tools named here.
E2E_TOOLS="mutter dbus-daemon pipewire"
. "$(dirname "${BASH_SOURCE[0]}")/../wayland/e2e_common.sh"
. "$(dirname "${BASH_SOURCE[0]}")/mutter_session.sh"

# e2e_common.sh took the third argument for the virtual pointer of sway.
MUTTER_REMOTE=$3
unset WL_VIRTUAL_POINTER

# mutter keeps a window on the screen for a moment after its client has
# gone (a quarter second or more, fading it out), and frames come only
# when the screen changes: an earlier launch's splash or Image8 would be
# taken for the new launch's. The screen is clear once a frame is neither.
screen_clear() {
    screenshot_ppm "$WORK/clear.ppm" && ! cmp -s "$WORK/clear.ppm" "$EXPECTED/splash-$SCREEN.ppm" &&
        ! cmp -s "$WORK/clear.ppm" "$EXPECTED/image8-$SCREEN.ppm"
}

mutter_launch() {
    stop_program
    wait_until 5 screen_clear || fail "an earlier launch's window stayed on the screen"
    launch "$@"
}

show_up() {
    mutter_launch "$@"
    SCREEN_PAST=image8-$SCREEN wait_screen "splash-$SCREEN" 10 || wait_screen "image8-$SCREEN" 0 || {
        fail "the show never came: $SCREEN_MISS"
        stop_program
        return 1
    }
}

held_keys_at_enter() {
    grep -o 'wl_keyboard@[0-9]*\.enter([0-9]*, wl_surface@[0-9]*, array\[[0-9]*\])' "$PROGRAM_LOG" |
        sed -n '$s/.*array\[\([0-9]*\)\])$/\1/p'
}
