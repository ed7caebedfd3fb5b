# Sourced by the end-to-end scripts whose one body runs in every
# compositor (e2e_lifetime.sh, e2e_toplevel.sh), called as
#   SCRIPT COMPOSITOR OMBRIVEL OMBRIVEL_SIM TOOL...
# COMPOSITOR (sway, weston, kwin or mutter) is taken off the arguments
# before this file is sourced, as COMPOSITOR; the rest are those of the
# compositor's own common file, sourced here: e2e_common.sh (sway, Weston:
# WL_VIRTUAL_POINTER), ../kwin/kwin_e2e_common.sh (KWIN_FAKE_INPUT
# KWIN_SCREENSHOT) or ../mutter/mutter_e2e_common.sh (MUTTER_REMOTE).
# With it come the session's interface (session_common.sh: session_start,
# session_stop, session_input, compositor_kill, session_outlived) and:
#
#   show_up                 launches the program and waits for its splash,
#                           or Image8 when no screenshot caught the splash
#                           (KWin: their top-left pixels, its screenshots
#                           being slow); false, and the program stopped,
#                           when neither came
#   show_launch [VAR=VALUE...]   launch, in mutter once no earlier launch's
#                           window is on the screen (mutter_launch)
#   COMPOSITOR_NAME         how the reports name it: sway, Weston, KWin, mutter

compositor_e2e_dir=$(dirname "${BASH_SOURCE[0]}")
case $COMPOSITOR in
sway | weston) . "$compositor_e2e_dir/e2e_common.sh" ;;
kwin) . "$compositor_e2e_dir/../kwin/kwin_e2e_common.sh" ;;
mutter) . "$compositor_e2e_dir/../mutter/mutter_e2e_common.sh" ;;
*)
    echo "FAIL: the first argument is the compositor (sway, weston, kwin or mutter), not '$COMPOSITOR'" >&2
    exit 1
    ;;
esac
case $COMPOSITOR in
sway) COMPOSITOR_NAME=sway ;;
weston) COMPOSITOR_NAME=Weston ;;
kwin) COMPOSITOR_NAME=KWin ;;
mutter) COMPOSITOR_NAME=mutter ;;
esac

if ! declare -F show_up >/dev/null; then
    show_up() {
        launch
        SCREEN_PAST=image8-$SCREEN wait_screen "splash-$SCREEN" 10 || wait_screen "image8-$SCREEN" 0 || {
            fail "the show never came: $SCREEN_MISS"
            stop_program
            return 1
        }
    }
fi

show_launch() {
    if [ "$COMPOSITOR" = mutter ]; then mutter_launch "$@"; else launch "$@"; fi
}
