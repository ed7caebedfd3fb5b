# Sourced by the Wayland end-to-end scripts: a private sway, headless, run
# as the ordinary user of session_common.sh, with keys from wtype, the
# pointer from wl_virtual_pointer and screenshots from grim. Every wait is
# bounded.
#
#   start_sway [MODE [SCALE [MODE2 [SCALE2]]]]
#       sway with one output HEADLESS-1 of MODE (physical pixels, default
#       1280x720) at SCALE (default 1): its logical size is MODE / SCALE,
#       so 2560x1440 at 2 is 1280x720 logical and screenshots 2560x1440.
#       With MODE2, a second output HEADLESS-2 right of the first. Lines in
#       SWAY_EXTRA_CONFIG are added to the config. Sets WAYLAND_DISPLAY,
#       SWAYSOCK (exported for as_user) and WL_COMPOSITOR_PID.
#   stop_sway             ends sway and everything of the user
#   swaymsg_ ARGS...      swaymsg to this sway
#   focused_output        prints the name of the focused output
#   sway_screenshot FILE [OUTPUT]   grim: the whole layout, or one output
#   key ARGS...           wtype ARGS (`key -k F12`, `key -M ctrl -k q`, `key text`)
#   pointer_start [--output NAME | --layout] [--extent W H]
#                         a new virtual pointer (wl_virtual_pointer's options:
#                         sway keeps a pointer made for one output there;
#                         --layout --extent W H moves over all of them)
#   pointer CMD           one command to wl_virtual_pointer (abs X Y, rel DX DY,
#                         press|release left|right|middle, wheel N): false when
#                         it did not answer `ok` within 5 s. The first use
#                         starts the client on the first output when
#                         pointer_start was not called.
#   pointer_stop
#   start_nested_sway [OUTPUTS]
#       a second sway inside this one (its wayland backend), with OUTPUTS
#       outputs (default 2) WL-1, WL-2, ..., each a window of the outer
#       sway, tiled side by side (640x720 each for two in 1280x720). Sets
#       NESTED_DISPLAY (for a client's WAYLAND_DISPLAY) and NESTED_PID.
#   nested_swaymsg ARGS...    swaymsg to the nested sway
#   remove_nested_output NAME the outer sway closes the window of the nested
#                             output NAME: the output is gone, as a monitor
#                             unplugged
#   stop_nested_sway
# The test sets WL_VIRTUAL_POINTER to the wl_virtual_pointer program.
#
# What sway 1.7 (Debian 12) does here, found by trying:
# - It refuses to run as root ("Unable to drop root ..."), hence the user.
# - WLR_BACKENDS=headless is all it needs without a seat: no logind, no
#   seatd, no WLR_LIBINPUT_NO_DEVICES (the libinput backend is not loaded).
#   Without WLR_BACKENDS it tries libseat and a VT and fails. With no DRM
#   device wlroots falls back to pixman by itself; WLR_RENDERER=pixman says
#   so up front. XDG_RUNTIME_DIR must be set (it aborts otherwise).
# - Outputs are named HEADLESS-1, HEADLESS-2, ...; WLR_HEADLESS_OUTPUTS=N
#   makes N of them (1280x720 each unless the config says otherwise). An
#   `output NAME mode WxH` of any size is taken as a custom mode; the scale
#   divides it into the logical size, and outputs without a position line
#   up left to right in logical pixels.
# - The socket is chosen by libwayland: wayland-1 in a fresh runtime
#   folder (1.21 starts counting at 1), next to sway-ipc.UID.PID.sock;
#   swaymsg needs SWAYSOCK pointing at the latter.
# - Xwayland is not installed: `xwayland disable` keeps the log quiet.
# - Without a bar and without `output * bg` (which would start swaybg)
#   the empty screen is grey 63,63,63.
# - grim works on the pixman renderer (wlr-screencopy): `grim -` writes
#   the PNG to standard output, at the output's scale (2560x1440 for a
#   1280x720 logical output at scale 2); the whole layout of outputs of
#   different scales is drawn at the largest one.
# - There is no input device at all until a client makes one: the seat
#   has capabilities 0. wtype adds a "virtual keyboard" for its run (keys
#   reach the focused client and sway's own bindsym), wl_virtual_pointer a
#   "virtual pointer" (version 2 of the protocol: tied to one output).
#   Pointer motion moves the focus between outputs (focus_follows_mouse),
#   and `bindsym --whole-window button1` fires over an empty workspace.
# - swayidle works (org_kde_kwin_idle): with no input, `timeout 1` fires
#   after a second; virtual pointer motion makes it resume. Its D-Bus
#   complaints (no logind) are harmless.
# - An output cannot be turned off: `output NAME disable` answers success,
#   but the log says "Failed to commit output NAME" and the output stays,
#   on the headless backend and on the wayland backend alike (wlroots 0.15
#   takes no "enabled" state there); sway 1.7 has no `output NAME unplug`
#   either. An output goes away for good only with its backend's device:
#   with WLR_BACKENDS=wayland (a sway nested in this one, WLR_WL_OUTPUTS
#   outputs, each a window titled "wlroots - WL-N") closing the window
#   destroys the output.

. "$(dirname "${BASH_SOURCE[0]}")/session_common.sh"

start_sway() {
    local mode=${1:-1280x720} scale=${2:-1} mode2=${3:-} scale2=${4:-1}
    wayland_session_begin || return 1
    local outputs=1 config=$WL_HOME/sway.config
    {
        echo "# written by sway_session.sh for one end-to-end test"
        echo "xwayland disable"
        echo "default_border none"
        echo "default_floating_border none"
        echo "output HEADLESS-1 mode $mode scale $scale position 0 0"
        if [ -n "$mode2" ]; then
            outputs=2
            echo "output HEADLESS-2 mode $mode2 scale $scale2 position $((${mode%x*} / scale)) 0"
        fi
        [ -n "${SWAY_EXTRA_CONFIG:-}" ] && printf '%s\n' "$SWAY_EXTRA_CONFIG"
    } >"$config"
    chown "$WL_USER" "$config"

    as_user_bg "$WL_DIR/sway.log" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=$outputs \
        sway --config "$config"
    WL_COMPOSITOR_PID=$WL_BG_PID
    WL_COMPOSITOR=sway
    if ! wait_until 10 sway_sockets; then
        session_start_failed sway sway.log
        return 1
    fi
    export WAYLAND_DISPLAY SWAYSOCK
    if ! wait_until 10 sway_outputs_active "$outputs"; then
        swaymsg_ -t get_outputs -p >&2
        session_start_failed "sway's outputs" sway.log
        return 1
    fi
}

# True once both of sway's sockets are there; sets their names.
sway_sockets() {
    local socket
    WAYLAND_DISPLAY=
    SWAYSOCK=
    for socket in "$WL_RUNTIME_DIR"/wayland-*; do
        [ -S "$socket" ] && WAYLAND_DISPLAY=${socket##*/}
    done
    for socket in "$WL_RUNTIME_DIR"/sway-ipc.*.sock; do
        [ -S "$socket" ] && SWAYSOCK=$socket
    done
    [ -n "$WAYLAND_DISPLAY" ] && [ -n "$SWAYSOCK" ]
}

sway_outputs_active() {
    [ "$(swaymsg_ -t get_outputs -r 2>/dev/null | grep -c '"active": true')" -eq "$1" ]
}

stop_sway() {
    pointer_stop
    NESTED_PID=
    wayland_session_end
}

NESTED_PID=
NESTED_DISPLAY=
NESTED_SWAYSOCK=
NESTED_BEFORE=  # the sockets there were before the nested sway

start_nested_sway() {
    local outputs=${1:-2} config=$WL_HOME/nested-sway.config
    [ -n "${SWAYSOCK:-}" ] || {
        echo "start_nested_sway: no sway runs" >&2
        return 1
    }
    stop_nested_sway
    printf '%s\n' "# written by sway_session.sh: a sway nested in the test's" "xwayland disable" >"$config"
    chown "$WL_USER" "$config"
    NESTED_BEFORE=" $(cd "$WL_RUNTIME_DIR" && echo wayland-*) "
    as_user_bg "$WL_DIR/nested-sway.log" env WLR_BACKENDS=wayland WLR_RENDERER=pixman WLR_WL_OUTPUTS="$outputs" \
        sway --config "$config"
    NESTED_PID=$WL_BG_PID
    if ! wait_until 10 nested_sockets ||
        ! wait_until 10 test "$(nested_swaymsg -t get_outputs -r 2>/dev/null | grep -c '"active": true')" -eq "$outputs"; then
        echo "the nested sway did not come up:" >&2
        tail -n 20 "$WL_DIR/nested-sway.log" >&2
        stop_nested_sway
        return 1
    fi
}

# True once the nested sway's sockets are there; sets their names.
nested_sockets() {
    local socket
    NESTED_DISPLAY=
    for socket in "$WL_RUNTIME_DIR"/wayland-*; do
        [ -S "$socket" ] && [[ $NESTED_BEFORE != *" ${socket##*/} "* ]] && NESTED_DISPLAY=${socket##*/}
    done
    NESTED_SWAYSOCK=$WL_RUNTIME_DIR/sway-ipc.$(id -u "$WL_USER").$NESTED_PID.sock
    [ -n "$NESTED_DISPLAY" ] && [ -S "$NESTED_SWAYSOCK" ]
}

nested_swaymsg() { as_user env SWAYSOCK="$NESTED_SWAYSOCK" timeout 5 swaymsg "$@"; }

remove_nested_output() { swaymsg_ "[title=\"wlroots - $1\"] kill" >/dev/null; }

stop_nested_sway() {
    [ -n "$NESTED_PID" ] || return 0
    stop_process "$NESTED_PID"
    NESTED_PID=
    NESTED_DISPLAY=
}

swaymsg_() { as_user timeout 5 swaymsg "$@"; }

focused_output() { swaymsg_ -t get_outputs -p | sed -n 's/^Output \([^ ]*\) .*(focused)$/\1/p'; }

sway_screenshot() {
    local file=$1 output=${2:-}
    if [ -n "$output" ]; then
        as_user timeout 10 grim -o "$output" - >"$file"
    else
        as_user timeout 10 grim - >"$file"
    fi
}

key() { as_user timeout 10 wtype "$@"; }

pointer_start() {
    pointer_stop
    if [ -z "${WL_VIRTUAL_POINTER:-}" ]; then
        echo "pointer: WL_VIRTUAL_POINTER does not name the wl_virtual_pointer program" >&2
        return 1
    fi
    line_client_start pointer "$WL_DIR/pointer.err" "$WL_VIRTUAL_POINTER" "$@"
}

# A refused command ends the client: the next command starts a new one.
pointer() {
    line_client_running pointer || pointer_start || return 1
    line_command pointer 5 "$@"
}

# Ends the client: at the end of its input it removes its pointer and exits.
pointer_stop() { line_client_stop pointer; }
