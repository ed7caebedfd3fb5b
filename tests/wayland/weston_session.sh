# Sourced by the Wayland end-to-end scripts: a private Weston 10, headless
# with the pixman renderer, run as the ordinary user of session_common.sh,
# seen through weston-screenshooter. Every wait is bounded.
#
#   start_weston [MODE [SCALE]]
#       Weston with one output ("headless") of MODE (physical pixels,
#       default 1280x720) at SCALE (default 1), under its desktop shell
#       with a plain background of WESTON_BACKGROUND (ARGB, default
#       0xff203040, 32,48,64) and no panel, or its panel at the
#       WESTON_PANEL edge (top or bottom). Returns once the shell has drawn
#       that background (and the panel). Sets WAYLAND_DISPLAY (exported for
#       as_user) and WL_COMPOSITOR_PID.
#   stop_weston               ends Weston and everything of the user
#   weston_screenshot FILE    a PNG of the whole screen, at its scale
#
# What Weston 10.0.1 (Debian 12) does here, found by trying:
# - `--backend=headless-backend.so --use-pixman` renders for real (the
#   headless backend draws nothing without --use-pixman). Its --width and
#   --height are logical: with --scale=2 a 1280x720 output is 2560x1440
#   pixels, so start_weston divides MODE by SCALE.
# - weston-screenshooter is refused ("permission denied. Debug protocol
#   must be enabled", exit status 255) unless Weston runs with --debug.
#   It writes wayland-screenshot-DATE_TIME.png into XDG_PICTURES_DIR, or
#   the current folder, at the output's scale; Weston's --debug warns on
#   standard error that the debug protocol is enabled, and that is all.
# - The desktop shell starts weston-desktop-shell (background, panel) and,
#   for text input, weston-keyboard; the config here turns off the panel
#   (unless asked for), the input method (`[input-method] path=` empty),
#   the idle fade and lock (`idle-time=0`, `locking=false`) and the
#   animations. The panel is a 32-pixel bar (logical) along its edge, its
#   first row not the background's colour.
# - Headless Weston has no wl_seat at all (no keyboard, no pointer), and
#   no virtual keyboard or virtual pointer protocol: wtype and
#   wl_virtual_pointer cannot drive it; its tests only look. Nor has it
#   the layer shell, wlr-screencopy (grim) or an idle protocol: a client
#   gets xdg_wm_base (version 3), wp_viewporter, zxdg_output_manager_v1,
#   wl_output version 3 (no name event) and weston's own protocols.

. "$(dirname "${BASH_SOURCE[0]}")/session_common.sh"

start_weston() {
    local mode=${1:-1280x720} scale=${2:-1} panel=${WESTON_PANEL:-none}
    local width=${mode%x*} height=${mode#*x}
    case $panel in
    none | top | bottom) ;;
    *)
        echo "start_weston: WESTON_PANEL is top, bottom or none, not $panel" >&2
        return 1
        ;;
    esac
    if ((width % scale || height % scale)); then
        echo "start_weston: $mode does not divide by the scale $scale" >&2
        return 1
    fi
    wayland_session_begin || return 1
    local config=$WL_HOME/weston.ini
    cat >"$config" <<CONFIG
# written by weston_session.sh for one end-to-end test
[core]
idle-time=0
require-input=false

[shell]
panel-position=$panel
background-color=${WESTON_BACKGROUND:-0xff203040}
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none

[input-method]
path=
CONFIG
    chown "$WL_USER" "$config"

    WAYLAND_DISPLAY=wayland-1
    as_user_bg "$WL_DIR/weston.log" weston --backend=headless-backend.so --use-pixman --width=$((width / scale)) \
        --height=$((height / scale)) --scale="$scale" --socket="$WAYLAND_DISPLAY" --config="$config" --debug
    WL_COMPOSITOR_PID=$WL_BG_PID
    WL_COMPOSITOR=weston
    export WAYLAND_DISPLAY
    if ! wait_until 10 test -S "$WL_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
        session_start_failed Weston weston.log
        return 1
    fi
    # The shell's client draws the background: only then is a screenshot
    # (over a second at scale 2) worth taking.
    wait_until 10 pgrep -u "$WL_USER" -f weston-desktop-shell >/dev/null
    if ! wait_until 10 weston_shell_drawn "$panel"; then
        session_start_failed "Weston's shell (its background, and panel: $panel)" weston.log
        return 1
    fi
}

stop_weston() { wayland_session_end; }

# A screenshot's middle is the configured background; the panel's edge
# row (top or bottom, for PANEL) is not.
weston_shell_drawn() {
    local panel=$1 argb=${WESTON_BACKGROUND:-0xff203040} size
    local background="$((argb >> 16 & 255)) $((argb >> 8 & 255)) $((argb & 255))"
    weston_screenshot "$WL_DIR/ready.png" 2>/dev/null && size=$(png_size "$WL_DIR/ready.png") || return 1
    local width=${size% *} height=${size#* }
    [ "$(pixel "$WL_DIR/ready.png" $((width / 2)) $((height / 2)))" = "$background" ] || return 1
    case $panel in
    top) [ "$(pixel "$WL_DIR/ready.png" $((width / 2)) 0)" != "$background" ] ;;
    bottom) [ "$(pixel "$WL_DIR/ready.png" $((width / 2)) $((height - 1)))" != "$background" ] ;;
    esac
}

weston_screenshot() {
    local file=$1 shots=$WL_DIR/shots
    rm -rf "$shots"
    install -d -m 700 -o "$WL_USER" "$shots"
    if ! (cd "$shots" && as_user env XDG_PICTURES_DIR="$shots" timeout 10 weston-screenshooter) \
        >"$WL_DIR/screenshooter.err" 2>&1; then
        echo "weston-screenshooter failed: $(cat "$WL_DIR/screenshooter.err")" >&2
        return 1
    fi
    local made=("$shots"/*.png)
    [ -f "${made[0]}" ] || {
        echo "weston-screenshooter wrote no picture" >&2
        return 1
    }
    mv "${made[0]}" "$file"
}
