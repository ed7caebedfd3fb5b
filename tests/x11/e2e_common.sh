# Sourced by the end-to-end scripts: the program under test, run in a
# private Xvfb, watched through xwininfo, driven with xdotool, seen through
# ImageMagick screenshots. ImageMagick is called by absolute path: a
# `convert` earlier on PATH may be something else.
#
# Every script is called as: SCRIPT OMBRIVEL RESOURCES_DIR PREVIEW_HOST POINTER_SHAPE
# (the last two are the helper programs of this folder).

set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

OMBRIVEL=$1
RESOURCES=$2
PREVIEW_HOST=$3
POINTER_SHAPE=$4
IMPORT=/usr/bin/import
CONVERT=/usr/bin/convert

WORK=$(mktemp -d "${TMPDIR:-/tmp}/ombrivel-e2e.XXXXXX")
OMBRIVEL_PID=
EXIT_STATUS=
FAILURES=0

HELPER_PIDS=()  # other programs a script started; stopped at the end

cleanup() {
    local pid
    for pid in "${HELPER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ -n "$OMBRIVEL_PID" ]; then
        kill "$OMBRIVEL_PID" 2>/dev/null || true
        wait "$OMBRIVEL_PID" 2>/dev/null || true
    fi
    stop_xvfb
    [ -n "${KEEP_WORK:-}" ] && echo "kept $WORK" || rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

pass() { echo "ok: $*"; }

# Ends the script: status 0 only when nothing failed.
finish() {
    if [ "$FAILURES" -ne 0 ]; then
        if [ -s "$WORK/ombrivel.err" ]; then
            echo "--- the program's standard error:" >&2
            cat "$WORK/ombrivel.err" >&2
        fi
        exit 1
    fi
    exit 0
}

# --- the program ---

start_ombrivel() {
    "$OMBRIVEL" "$@" >"$WORK/ombrivel.out" 2>"$WORK/ombrivel.err" &
    OMBRIVEL_PID=$!
    START_TIME=$(date +%s%N)
}

ms_since_start() { echo $((($(date +%s%N) - START_TIME) / 1000000)); }

running() { [ -n "$OMBRIVEL_PID" ] && kill -0 "$OMBRIVEL_PID" 2>/dev/null; }

# Waits up to SECONDS for the program to end; sets EXIT_STATUS. False (and
# the program is stopped) when it is still running then.
wait_exit() {
    local seconds=$1
    if ! wait_until "$seconds" not_running; then
        kill "$OMBRIVEL_PID" 2>/dev/null || true
        wait "$OMBRIVEL_PID" 2>/dev/null || true
        OMBRIVEL_PID=
        EXIT_STATUS=
        return 1
    fi
    wait "$OMBRIVEL_PID"
    EXIT_STATUS=$?
    OMBRIVEL_PID=
    return 0
}

not_running() { ! running; }

# Expects the program to end with status 0 within SECONDS.
expect_exit_zero() {
    local seconds=$1 what=$2
    if ! wait_exit "$seconds"; then
        fail "$what: still running after ${seconds}s"
    elif [ "$EXIT_STATUS" -ne 0 ]; then
        fail "$what: exit status $EXIT_STATUS"
    else
        pass "$what: ended with status 0"
    fi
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
