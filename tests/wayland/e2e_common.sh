# Sourced by the program's Wayland end-to-end scripts: the program run as
# the session's user in sway or Weston, its screen compared pixel for pixel
# with the scenario runner's, its end and exit status watched. Every wait
# is bounded.
#
# Every script is called as: SCRIPT OMBRIVEL OMBRIVEL_SIM WL_VIRTUAL_POINTER
#
#   launch [VAR=VALUE...]   starts the program in the session (its output in
#                           $WORK/program-N.log); sets PROGRAM_PID, LAUNCHED_AT
#   ms_since_launch
#   running / expect_running WHAT / expect_exit_zero SECONDS WHAT
#   stop_program            ends it (SIGKILL if SIGTERM is not enough)
#   draw_expected SIZE [DPI]  the runner's splash (0.5 s), Image8 (5 s) and
#                           Image2 (15 s) for a screen of SIZE, as
#                           $EXPECTED/{splash,image8,image2}-SIZE-DPI.ppm;
#                           SCREEN=SIZE-DPI names them
#   show_with_pointer X Y   launches the program and makes the pointer while
#                           the splash shows (see there)
#   wait_screen NAME SECONDS [OUTPUT]   screenshots until one equals the
#                           expected picture NAME (say image8-1280x720-96),
#                           or SECONDS pass; the shot is kept in $SHOTS
#   after_ms MS             sleeps until MS after the launch
#   point CMD               pointer CMD (sway_session.sh), a failure when it
#                           is not done
#
# Screenshots are compared byte for byte as PPM (grim writes them with the
# same header as ImageMagick), which is fast enough to catch the splash's
# second several times over; a mismatch is measured with ImageMagick's
# `compare -metric AE` (the number of differing pixels) for the report.
# Weston's screenshots are PNGs, converted; KWin's (tests/kwin) and
# mutter's (tests/mutter) come from their own tools.
# KEEP_WORK=1 keeps $WORK with every compared screenshot (as PNG) and the
# program's logs.

set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/sway_session.sh"
. "$(dirname "${BASH_SOURCE[0]}")/weston_session.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../shell/e2e_common.sh"

OMBRIVEL=$1
SIM=$2
WL_VIRTUAL_POINTER=$3
CONVERT=/usr/bin/convert
COMPARE=/usr/bin/compare

wayland_user_ready || exit 1  # 77 (skipped) without root
# The compositors' tools: sway's and Weston's unless the script names its own.
for tool in ${E2E_TOOLS:-sway swaymsg swayidle grim wtype weston weston-screenshooter} setpriv "$CONVERT" "$COMPARE"; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is missing (tools/deps.sh installs it)"
        exit 1
    }
done

e2e_work ombrivel-wl-e2e
chmod 755 "$WORK"
EXPECTED=$WORK/expected
SHOTS=$WORK/shots
mkdir -p "$EXPECTED" "$SHOTS"
LAUNCHES=0

e2e_cleanup() {
    stop_program
    wayland_cleanup
    if [ -n "${KEEP_WORK:-}" ]; then
        local ppm
        for ppm in "$SHOTS"/*.ppm "$EXPECTED"/*.ppm; do
            [ -f "$ppm" ] && "$CONVERT" "$ppm" "${ppm%.ppm}.png" && rm -f "$ppm"
        done
    fi
    remove_work
}
trap e2e_cleanup EXIT

# --- the program ---

launch() {
    stop_program
    LAUNCHES=$((LAUNCHES + 1))
    PROGRAM_LOG=$WORK/program-$LAUNCHES.log
    # bash starts a background command with SIGINT ignored, and a program
    # keeps a signal ignored that it found so: it gets its default back.
    as_user_bg "$PROGRAM_LOG" env --default-signal=INT "$@" "$OMBRIVEL"
    program_started "$WL_BG_PID"
}

# One command to the virtual pointer (sway_session.sh's pointer); no answer
# is a failure of the test.
point() { pointer "$@" || fail "the virtual pointer did not do: $*"; }

# The program's Wayland trace (WAYLAND_DEBUG=1) has COUNT key presses.
key_presses() { [ "$(grep -c 'wl_keyboard@[0-9]*\.key(.*, 1)$' "$PROGRAM_LOG")" -ge "$1" ]; }

# --- pictures ---

draw_expected() {
    local size=$1 dpi=${2:-96} name
    local suffix=$size-$dpi
    SCREEN=$suffix
    printf 'wait 500\nsnapshot %s\nwait 4500\nsnapshot %s\nwait 10000\nsnapshot %s\n' \
        "$EXPECTED/splash-$suffix.png" "$EXPECTED/image8-$suffix.png" "$EXPECTED/image2-$suffix.png" |
        "$SIM" --screen "$size" --dpi "$dpi" --script - >/dev/null || {
        echo "FAIL: the scenario runner drew nothing for $size at $dpi dpi" >&2
        exit 1
    }
    for name in splash image8 image2; do
        "$CONVERT" "$EXPECTED/$name-$suffix.png" "$EXPECTED/$name-$suffix.ppm" || exit 1
        rm -f "$EXPECTED/$name-$suffix.png"
    done
}

# show_with_pointer X Y: launches the program and, while its splash shows,
# makes the pointer and moves it to X,Y; returns once the splash, with the
# pointer over it (hidden), and then Image8 have shown, and the zone has
# re-centred where the pointer is (the first 1-s tick after the splash has
# gone, with time to spare). A launch whose splash no screenshot caught, or
# that a machine too busy let end before the pointer came, is tried again,
# three times at most. Extra moves to make during the splash are in
# SPLASH_MOVES ("abs X Y;rel DX DY"); POINTER_OPTIONS are the pointer's
# (pointer_start); SHOW_OUTPUT names the output to look at (all of them by
# default); LAUNCH_ENV is the program's (launch). The screens compared are
# those of the last draw_expected.
show_with_pointer() {
    local x=$1 y=$2 output=${SHOW_OUTPUT:-} move
    local -a moves options
    IFS=';' read -r -a moves <<<"${SPLASH_MOVES:-}"
    read -r -a options <<<"${POINTER_OPTIONS:-}"
    for _ in 1 2 3; do
        pointer_stop
        # shellcheck disable=SC2086 # words
        launch ${LAUNCH_ENV:-}
        splash_seen 10 "$output" "the splash never showed" "no screenshot caught the splash"
        case $? in 1) continue ;; 2) return 1 ;; esac
        pointer_start "${options[@]}"
        point abs "$x" "$y" || return 1
        for move in "${moves[@]}"; do
            # shellcheck disable=SC2086 # a command of words
            point $move || return 1
        done
        # The program hides the pointer once the compositor has told it of
        # the pointer: a moment after the move.
        splash_seen 2 "$output" "not the splash once the pointer was over it" \
            "the splash had gone before the pointer came"
        case $? in 1) continue ;; 2) return 1 ;; esac
        if ! wait_screen "image8-$SCREEN" 5 "$output"; then
            fail "Image8 never showed after the splash: $SCREEN_MISS"
            return 1
        fi
        sleep 2
        return 0
    done
    fail "no launch of three showed its splash long enough to put the pointer over it (the machine is too busy)"
    return 1
}

# splash_seen SECONDS OUTPUT FAILURE NOTE: the splash of the last
# draw_expected shows within SECONDS (wait_screen). When it does not: the
# failure FAILURE (status 2), unless Image8 came first, which another
# launch may catch in time: then NOTE is said (status 1).
splash_seen() {
    SCREEN_PAST=image8-$SCREEN wait_screen "splash-$SCREEN" "$1" "$2" && return 0
    if [[ $SCREEN_MISS != image8* ]]; then
        fail "$3: $SCREEN_MISS"
        return 2
    fi
    echo "note: $4; launching again" >&2
    return 1
}

# Differing pixels of two pictures, by ImageMagick.
differing_pixels() { "$COMPARE" -metric AE "$1" "$2" null: 2>&1; }

# wait_screen NAME SECONDS [OUTPUT]: true once a screenshot (of OUTPUT
# alone in sway) equals the expected NAME, its time since the launch in
# SCREEN_AT; it is kept as $SHOTS/L-NAME.ppm (L: the launch). False after
# SECONDS, or as soon as the screen equals SCREEN_PAST (a later screen: the
# one sought is gone); then SCREEN_MISS says how far from NAME the last
# shot whose top-left pixel was NAME's (the meant screen, seen with a
# fault) and the last shot of all are; both are kept, as L-NAME-near.ppm
# and L-NAME-miss.ppm.
wait_screen() {
    local name=$1 seconds=$2 output=${3:-}
    local expected=$EXPECTED/$name.ppm shot=$SHOTS/$LAUNCHES-$name.ppm
    local near=$SHOTS/$LAUNCHES-$name-near.ppm past=
    [ -n "${SCREEN_PAST:-}" ] && past=$EXPECTED/$SCREEN_PAST.ppm
    local deadline=$(($(now_ms) + seconds * 1000))
    local corner=$(($(head -n 3 "$expected" | wc -c) + 3))  # the header and one pixel
    SCREEN_AT=
    SCREEN_MISS=
    rm -f "$near"
    while :; do
        if screenshot_ppm "$shot" "$output"; then
            if cmp -s "$shot" "$expected"; then
                SCREEN_AT=$(ms_since_launch)
                rm -f "$near"
                return 0
            fi
            [ -n "$past" ] && cmp -s "$shot" "$past" && {
                SCREEN_MISS="$SCREEN_PAST came first; "
                break
            }
            cmp -s -n "$corner" "$shot" "$expected" && mv -f "$shot" "$near"
        fi
        (($(now_ms) < deadline)) || break
        sleep 0.02
    done
    local -a said=()
    if [ -f "$shot" ]; then
        mv -f "$shot" "${shot%.ppm}-miss.ppm"
        said+=("the last screenshot has $(differing_pixels "${shot%.ppm}-miss.ppm" "$expected") pixels unlike $name")
    fi
    [ -f "$near" ] && said+=("the last one with its top-left pixel has $(differing_pixels "$near" "$expected") pixels unlike $name ($near)")
    ((${#said[@]})) || said=("no screenshot")
    local joined
    printf -v joined '%s; ' "${said[@]}"
    SCREEN_MISS+=${joined%; }
    return 1
}

# A screenshot as PPM: grim writes one (of OUTPUT alone when given);
# Weston's PNG is converted.
screenshot_ppm() {
    local file=$1 output=${2:-}
    case $WL_COMPOSITOR in
    sway)
        if [ -n "$output" ]; then
            as_user timeout 10 grim -t ppm -o "$output" - >"$file"
        else
            as_user timeout 10 grim -t ppm - >"$file"
        fi
        ;;
    weston) weston_screenshot "$WORK/weston-shot.png" && "$CONVERT" "$WORK/weston-shot.png" "$file" ;;
    kwin) kwin_screenshot_ppm "$file" ${SHOT_CURSOR:+--cursor} ;;
    mutter) mutter_screenshot_ppm "$file" ;;
    *) return 1 ;;
    esac
}

# Nothing of the test user runs once the session has ended.
expect_nothing_left() {
    if no_user_process; then
        pass "$1: nothing of $WL_USER left running"
    else
        fail "$1: still running: $(user_processes | tr '\n' ';')"
    fi
}
