# Sourced by the KWin end-to-end scripts: tests/wayland/e2e_common.sh's
# launches, waits and comparisons, in a KWin session (kwin_session.sh).
#
# Every script is called as:
#   SCRIPT OMBRIVEL OMBRIVEL_SIM KWIN_FAKE_INPUT KWIN_SCREENSHOT
#
# kwin_fake_input stands where wl_virtual_pointer stands in sway: its
# pointer commands are the same, so sway_session.sh's pointer helpers
# (pointer_start, pointer, pointer_stop) and e2e_common.sh's point drive
# it; its key and touch commands go the same way (`point key tab press`).
# One client is one fake device in KWin, made when it starts.
#
#   screenshot_ppm FILE   (e2e_common.sh's) kwin_screenshot at the screen's
#                         device pixels, with the pointer drawn in when
#                         SHOT_CURSOR=1
#   show_up_with_pointer X Y
#                         puts the pointer at X,Y (logical), launches the
#                         program (LAUNCH_ENV) under it, and returns once
#                         the zone is round X,Y for good. It re-centres at
#                         the first 1-s tick after the splash has gone,
#                         where the pointer still rests: within a second
#                         of the first screenshot of Image8, and this waits
#                         1.5. The pointer is there before the start rather
#                         than put there during the splash: a screenshot
#                         takes 0.1 to 0.5 s here, the splash lasts a
#                         second. Image8 is told by its top-left pixel
#                         (dark brown; the splash's is white, the empty
#                         desktop's black), so that input cases stand
#                         whatever the pixels' exactness (e2e_pixels.sh's).
#   show_up               launches the program and waits for its splash
#                         or Image8 (their top-left pixels)
#   expect_differ A B WHAT / expect_same A B WHAT   two screenshots compared

set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# e2e_common.sh takes its program, runner and pointer client from $1..$3,
# and checks the compositor's tools named here.
E2E_TOOLS="dbus-run-session /usr/bin/kwin_wayland"
. "$here/../wayland/e2e_common.sh"
. "$here/kwin_session.sh"
KWIN_SCREENSHOT=${4:-}

for tool in "$WL_VIRTUAL_POINTER" "$KWIN_SCREENSHOT"; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is missing (the tests' tools are built with them)"
        exit 1
    }
done

# first_pixel FILE: a PPM's top-left pixel, in hexadecimal.
first_pixel() { tail -c +$(($(head -n 3 "$1" | wc -c) + 1)) "$1" | head -c 3 | od -An -tx1 | tr -d ' \n'; }

# wait_corner NAME SECONDS: true once the screen's top-left pixel is that
# of the expected NAME. Only that corner is taken (a logical pixel), several
# times quicker than a whole screen.
wait_corner() {
    local want seconds=$2 shot=$WORK/corner.ppm
    want=$(first_pixel "$EXPECTED/$1.ppm")
    local deadline=$(($(now_ms) + seconds * 1000))
    while :; do
        kwin_screenshot_ppm "$shot" --area 0 0 1 1 ${SHOT_CURSOR:+--cursor} &&
            [ "$(first_pixel "$shot")" = "$want" ] && return 0
        (($(now_ms) < deadline)) || return 1
        sleep 0.02
    done
}

show_up_with_pointer() {
    point abs "$1" "$2" || return 1
    # shellcheck disable=SC2086 # words
    launch ${LAUNCH_ENV:-}
    if ! wait_corner "image8-$SCREEN" 10; then
        fail "Image8 never came (its top-left pixel, 10 s after the launch)"
        return 1
    fi
    sleep 1.5
}

show_up() {
    launch
    wait_corner "splash-$SCREEN" 10 || wait_corner "image8-$SCREEN" 0 || {
        fail "the show never came (neither the splash's nor Image8's top-left pixel in 10 s)"
        stop_program
        return 1
    }
}

expect_same() {
    if cmp -s "$1" "$2"; then pass "$3"; else fail "$3: $(differing_pixels "$1" "$2") pixels differ ($1, $2)"; fi
}
expect_differ() {
    if cmp -s "$1" "$2"; then fail "$3: the same picture ($1)"; else pass "$3"; fi
}
