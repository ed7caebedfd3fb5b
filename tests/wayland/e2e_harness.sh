#!/usr/bin/env bash
# The ground the Wayland end-to-end tests stand on, checked on its own:
# headless sway and Weston start as the test user at the asked size and
# scale, their screenshots have the output's size in pixels, wtype's keys
# and wl_virtual_pointer's motion and buttons reach sway (its own bindings
# and focus say so; the pointer lands on the logical pixel it is sent to),
# swayidle sees the session idle and then active again,
# and when a session ends nothing of the user is left running and its
# folder is gone.
#
#   e2e_harness.sh WL_VIRTUAL_POINTER
set -uo pipefail
here=$(dirname "$0")
. "$here/sway_session.sh"
. "$here/weston_session.sh"
WL_VIRTUAL_POINTER=$1

FAILURES=0
fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}
pass() { echo "ok: $*"; }

for tool in sway swaymsg swayidle grim wtype weston weston-screenshooter weston-flower setpriv /usr/bin/convert; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is missing (tools/deps.sh installs it)"
        exit 1
    }
done
wayland_user_ready || exit 1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/ombrivel-wl-harness.XXXXXX")
trap 'wayland_cleanup; rm -rf "$WORK"' EXIT

# expect_png FILE "W H" WHAT
expect_png() {
    local size
    size=$(png_size "$1") || {
        fail "$3: no PNG"
        return 1
    }
    [ "$size" = "$2" ] && pass "$3: ${size/ /x}" || fail "$3: ${size/ /x}, not ${2/ /x}"
}

# Ends the session and checks that it left nothing behind (but the folder
# that KEEP_WORK=1 keeps).
end_session() {
    local what=$1 dir=$WL_DIR
    wayland_session_end
    if no_user_process && { [ -n "${KEEP_WORK:-}" ] || [ ! -e "$dir" ]; }; then
        pass "$what: ended, nothing of $WL_USER left"
    else
        fail "$what: left behind: $(user_processes) $(ls -d "$dir" 2>/dev/null)"
    fi
}

file_appears() { wait_until 5 test -e "$1"; }

# --- sway, one output at scale 1: screenshots, idle, keys, buttons ---

if start_sway 1280x720 1; then
    pass "sway started as $WL_USER on $WAYLAND_DISPLAY"
    sway_screenshot "$WORK/sway-1.png" && expect_png "$WORK/sway-1.png" "1280 720" "grim at scale 1"

    as_user_bg "$WORK/swayidle.log" swayidle -w timeout 1 "touch $WL_HOME/idle" resume "touch $WL_HOME/resumed"
    file_appears "$WL_HOME/idle" && pass "swayidle: idle after a second without input" ||
        fail "swayidle never saw the session idle"
    if pointer rel 3 4 && file_appears "$WL_HOME/resumed"; then
        pass "swayidle: pointer motion ends the idle time"
    else
        fail "swayidle did not resume on pointer motion"
    fi

    swaymsg_ "bindsym F12 exec touch $WL_HOME/key-f12" >/dev/null
    key -k F12 && file_appears "$WL_HOME/key-f12" && pass "wtype: F12 reached sway's binding" ||
        fail "wtype: F12 never reached sway's binding"

    swaymsg_ "bindsym --whole-window button3 exec touch $WL_HOME/button-3" >/dev/null
    if pointer abs 640 360 && pointer press right && pointer release right && file_appears "$WL_HOME/button-3"; then
        pass "virtual pointer: the right button reached sway's binding"
    else
        fail "virtual pointer: the right button never reached sway's binding"
    fi
    swaymsg_ "bindsym --whole-window button5 exec touch $WL_HOME/wheel-down" >/dev/null
    pointer wheel 1 && file_appears "$WL_HOME/wheel-down" &&
        pass "virtual pointer: the wheel turned down reached sway's binding (button5)" ||
        fail "virtual pointer: the wheel never reached sway's binding"
    # A refused command is an error line and the end of the client.
    if pointer abs 1280 0 2>"$WORK/refused.err"; then
        fail "virtual pointer: 1280,0 of a 1280x720 output was taken"
    else
        grep -q "outside the output's 1280x720" "$WORK/refused.err" &&
            pass "virtual pointer: 1280,0 refused, outside 1280x720" ||
            fail "virtual pointer: wrong refusal: $(cat "$WORK/refused.err")"
    fi
    pointer abs 0 0 && pass "virtual pointer: a new client after a refusal" || fail "virtual pointer: no new client"
    end_session "sway at scale 1"
else
    fail "sway did not start"
fi

# --- sway, two outputs, the first at scale 2: sizes, where the pointer lands ---

# The pid of the window that has the focus (the next "pid" after the
# focused node in the tree; the node is a window once the pointer is on one).
focused_pid() { swaymsg_ -t get_tree -r | awk '/"focused": true/ { f = 1 } f && /"pid":/ { gsub(/[^0-9]/, ""); print; exit }'; }
focused_is() { [ "$(focused_output)" = "$1" ]; }
focus_on_pid() { [ "$(focused_pid)" = "$1" ]; }
windows() { [ "$(swaymsg_ -t get_tree -r | grep -c '"pid":')" -eq "$1" ]; }

# Two windows side by side on HEADLESS-1 (weston-flower asks for a fixed
# size, which sway floats unless told otherwise): the left one covers
# logical x 0-639, the right one 640-1279. sway moves the focus when the
# pointer crosses into another window, so every move crosses the border.
if SWAY_EXTRA_CONFIG='for_window [title=".*"] floating disable' start_sway 2560x1440 2 1280x720 1; then
    pass "sway started with two outputs"
    sway_screenshot "$WORK/sway-2a.png" HEADLESS-1 &&
        expect_png "$WORK/sway-2a.png" "2560 1440" "grim, HEADLESS-1 (1280x720 logical at scale 2)"
    sway_screenshot "$WORK/sway-2b.png" HEADLESS-2 &&
        expect_png "$WORK/sway-2b.png" "1280 720" "grim, HEADLESS-2 at scale 1"
    sway_screenshot "$WORK/sway-2.png" && expect_png "$WORK/sway-2.png" "5120 1440" "grim, both (2560x720 at scale 2)"

    as_user_bg "$WORK/left.log" weston-flower
    left=$WL_BG_PID
    wait_until 5 windows 1 || fail "the first window never showed"
    as_user_bg "$WORK/right.log" weston-flower
    right=$WL_BG_PID
    if wait_until 5 windows 2; then
        pointer_start --output HEADLESS-1
        for case in "1279 719 right" "0 0 left" "640 0 right" "639 719 left" "640 360 right"; do
            read -r x y side <<<"$case"
            [ "$side" = left ] && pid=$left || pid=$right
            pointer abs "$x" "$y" && wait_until 5 focus_on_pid "$pid" &&
                pass "virtual pointer at $x,$y of HEADLESS-1: the $side window has the focus" ||
                fail "virtual pointer at $x,$y of HEADLESS-1: the focus is on pid $(focused_pid), not the $side window"
        done
    else
        fail "the second window never showed"
    fi
    pointer_start --output HEADLESS-2
    pointer abs 640 360 && wait_until 5 focused_is HEADLESS-2 &&
        pass "virtual pointer on HEADLESS-2: the focus follows it there" ||
        fail "virtual pointer on HEADLESS-2: the focus stays on $(focused_output)"
    end_session "sway with two outputs and two windows"
else
    fail "sway with two outputs did not start"
fi

# --- Weston at scales 1 and 2: screenshots of the output's size ---

for scale in 1 2; do
    mode=$((1280 * scale))x$((720 * scale))
    if start_weston "$mode" "$scale"; then
        pass "Weston started at scale $scale, its background drawn"
        weston_screenshot "$WORK/weston-$scale.png" &&
            expect_png "$WORK/weston-$scale.png" "${mode/x/ }" "weston-screenshooter at scale $scale"
        colour=$(pixel "$WORK/weston-$scale.png" $((1279 * scale)) $((719 * scale)))
        [ "$colour" = "32 48 64" ] && pass "Weston: the far corner is the background" ||
            fail "Weston: the far corner is $colour, not the background 32 48 64"
        end_session "Weston at scale $scale"
    else
        fail "Weston did not start at scale $scale"
    fi
done

((FAILURES == 0)) || exit 1
