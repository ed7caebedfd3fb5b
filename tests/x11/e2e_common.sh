# Sourced by the end-to-end scripts: the program under test, run in a
# private Xvfb, watched through xwininfo, driven with xdotool, seen through
# ImageMagick screenshots. ImageMagick is called by absolute path: a
# `convert` earlier on PATH may be something else.
#
# Every script is called as: SCRIPT OMBRIVEL RESOURCES_DIR PREVIEW_HOST POINTER_SHAPE
# (the last two are the helper programs of this folder). What every
# end-to-end script does (fail, pass, finish, the program's end and exit
# status) is ../shell/e2e_common.sh's; the program's standard error is
# $PROGRAM_LOG, printed when a check failed.

set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../shell/e2e_common.sh"
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
IMPORT=/usr/bin/import
CONVERT=/usr/bin/convert

OMBRIVEL=$1
RESOURCES=$2
PREVIEW_HOST=$3
POINTER_SHAPE=$4
# The saver's scripts: the scenario runner and x11_screen_wait (../win32).
SIM=${5:-}
SCREEN_WAIT=${6:-}

e2e_work ombrivel-e2e
PROGRAM_LOG=$WORK/ombrivel.err
FAILURE_LOGS=("$PROGRAM_LOG")

HELPER_PIDS=()  # other programs a script started; stopped at the end

cleanup() {
    local pid
    for pid in "${HELPER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    stop_program
    stop_xvfb
    remove_work
}
trap cleanup EXIT

# --- the program ---

# The program with ARGS, its output in $WORK/ombrivel.out and .err.
start_ombrivel() {
    "$OMBRIVEL" "$@" >"$WORK/ombrivel.out" 2>"$PROGRAM_LOG" &
    program_started $!
}

# --- windows ---

viewable() { timeout 5 xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
not_viewable() { ! viewable "$1"; }

# Waits until the program shows its windows: the splash (Form1) and the
# slideshow or preview window (Form5). Startup decodes every picture first.
wait_for_windows() {
    if ! wait_until 30 viewable Form1; then
        fail "the splash (Form1) never showed"
        return 1
    fi
    if ! wait_until 10 viewable Form5; then
        fail "the main window (Form5) never showed"
        return 1
    fi
}

# --- pixels ---

# Prints "R G B" (0-255) for each "X,Y" of IMAGE, one line per point.
pixels() {
    local image=$1
    shift
    local format="" point x y
    for point in "$@"; do
        x=${point%,*}
        y=${point#*,}
        format+="%[fx:int(255*p{$x,$y}.r+0.5)] %[fx:int(255*p{$x,$y}.g+0.5)] %[fx:int(255*p{$x,$y}.b+0.5)]\n"
    done
    "$CONVERT" "$image" -format "$format" info:
}

image_size() { "$CONVERT" "$1" -format '%w %h' info:; }

screenshot() { "$IMPORT" -window root "$1"; }

# "visible" or "hidden": the pointer shape the server shows now.
pointer_shape() { "$POINTER_SHAPE"; }

# True when two "R G B" lines differ by at most TOLERANCE in every channel.
close_colours() {
    local -a a=($1) b=($2)
    local tolerance=$3 i d
    for i in 0 1 2; do
        d=$((a[i] - b[i]))
        [ "${d#-}" -le "$tolerance" ] || return 1
    done
}

# expect_picture WHAT SHOT AREA IMAGE PART XS YS: the AREA of the
# screenshot SHOT ("X,Y,WIDTH,HEIGHT" on the screen) shows the PART of the
# picture IMAGE (the same, in the picture) stretched over it, each channel
# within 2, at the points XS x YS (offsets into AREA). Each point that
# differs is printed.
expect_picture() {
    local what=$1 shot=$2 image=$4 xs=$6 ys=$7 x y i mismatches=0
    local -a area part points=() references=() seen wanted
    IFS=, read -r -a area <<<"$3"
    IFS=, read -r -a part <<<"$5"
    for y in $ys; do
        for x in $xs; do
            points+=("$((area[0] + x)),$((area[1] + y))")
            references+=("$((part[0] + x * part[2] / area[2])),$((part[1] + y * part[3] / area[3]))")
        done
    done
    mapfile -t seen < <(pixels "$shot" "${points[@]}")
    mapfile -t wanted < <(pixels "$image" "${references[@]}")
    for i in "${!points[@]}"; do
        close_colours "${seen[i]}" "${wanted[i]}" 2 && continue
        mismatches=$((mismatches + 1))
        echo "  screen ${points[i]}: ${seen[i]}; ${image##*/} ${references[i]}: ${wanted[i]}" >&2
    done
    if [ "$mismatches" -eq 0 ]; then
        pass "$what (${#points[@]} pixels)"
    else
        fail "$what: $mismatches of ${#points[@]} pixels differ from ${image##*/}"
    fi
}

# --- a screensaver daemon that runs ombrivel-saver ---
#
# For the scripts called as SCRIPT SAVER RESOURCES PREVIEW_HOST
# POINTER_SHAPE SIM SCREEN_WAIT. The daemon runs as the test user (neither
# daemon starts a saver as root): ombrivel-wl, the compositors' user, or the
# one OMBRIVEL_TEST_USER names, so that two clones' tests never meet; these
# tests take the wayland_user lock with the compositors' tests, whose
# sessions (../wayland/session_common.sh) stop what is left of the user. The user
# is made once, with no login (root is needed: 77, skipped, without it),
# and whatever an earlier, killed run left of it is stopped first.
#
#   daemon_session TOOL     TOOL is there, the user ready, Xvfb (1280x800)
#                           open to the user, $DAEMON_HOME the user's HOME,
#                           and the screens to see drawn by the scenario
#                           runner: $WORK/splash.png (0.5 s), slide8.png (5 s)
#   as_daemon_user CMD...   CMD as the user, on the display, in DAEMON_HOME
#   expect_saver_shows WHO  WHO (the daemon) starts the saver within 20 s;
#                           the splash comes within 30 s, then Image8 within
#                           10 s, over the whole screen, pixel for pixel
#                           (screenshots of both into OMBRIVEL_SHOTS if set)
#   expect_saver_gone WHAT  the saver has ended within 2 s
#   expect_nothing_left     nothing of the user runs within 5 s
# At the end, every process of the user is ended.

readonly DAEMON_USER=${OMBRIVEL_TEST_USER:-ombrivel-wl}
DAEMON_HOME=

# The user's processes that still run, and their end: asked, then made.
daemon_processes() { user_processes_of "$DAEMON_USER"; }
no_daemon_process() { no_process_of "$DAEMON_USER"; }
end_daemon_processes() { end_user_processes "$DAEMON_USER"; }

daemon_session() {
    local tool=$1
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is missing (tools/deps.sh installs it)"
        exit 1
    }
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: $tool runs as the user $DAEMON_USER; switching to it needs root"
        exit 77
    fi
    id "$DAEMON_USER" >/dev/null 2>&1 ||
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$DAEMON_USER" ||
        {
            echo "FAIL: cannot create the user $DAEMON_USER"
            exit 1
        }
    if ! no_daemon_process; then
        echo "note: stopping what an earlier run left of $DAEMON_USER:" >&2
        daemon_processes >&2
        end_daemon_processes || {
            echo "FAIL: processes of $DAEMON_USER will not end"
            exit 1
        }
    fi
    trap 'end_daemon_processes; cleanup' EXIT
    chmod 755 "$WORK"
    DAEMON_HOME=$WORK/home
    install -d -m 755 -o "$DAEMON_USER" "$DAEMON_HOME"
    start_xvfb 1280x800 || exit 1
    xhost "+SI:localuser:$DAEMON_USER" >/dev/null
    printf 'wait 500\nsnapshot %s\nwait 4500\nsnapshot %s\n' "$WORK/splash.png" "$WORK/slide8.png" |
        "$SIM" --screen 1280x800 --script - >/dev/null || {
        echo "FAIL: the scenario runner drew nothing"
        exit 1
    }
}

as_daemon_user() { runuser -u "$DAEMON_USER" -- env HOME="$DAEMON_HOME" DISPLAY="$DISPLAY" "$@"; }

saver_running() { pgrep -u "$DAEMON_USER" -f "$OMBRIVEL" >/dev/null; }
saver_gone() { ! saver_running; }

# saver_screen NAME TIMEOUT_MS: the whole screen shows $WORK/NAME.png within the
# time, and is kept as $WORK/shot-NAME.png.
saver_screen() {
    "$SCREEN_WAIT" "$WORK/$1.png" "$2" >"$WORK/wait.log" || return 1
    screenshot "$WORK/shot-$1.png"
}

expect_saver_shows() {
    local who=$1
    if wait_until 20 saver_running; then pass "$who started the saver"; else fail "$who never started the saver"; fi
    if saver_screen splash 30000; then
        pass "the splash over the whole screen"
    else
        fail "the splash never showed: $(cat "$WORK/wait.log")"
    fi
    if saver_screen slide8 10000; then
        pass "then Image8 over the whole screen"
    else
        fail "Image8 never showed: $(cat "$WORK/wait.log")"
    fi
    [ -n "${OMBRIVEL_SHOTS:-}" ] && cp "$WORK"/shot-*.png "$OMBRIVEL_SHOTS/"
    return 0
}

expect_saver_gone() {
    if wait_until 2 saver_gone; then
        pass "$1: the saver is gone"
    else
        fail "the saver still runs 2 s after $1"
    fi
}

expect_nothing_left() {
    if wait_until 5 no_daemon_process; then
        pass "nothing left behind"
    else
        fail "processes left: $(daemon_processes | tr '\n' ';')"
    fi
}
