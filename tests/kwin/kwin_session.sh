# Sourced by the KWin end-to-end scripts: a private KWin (Plasma 5.27),
# virtual, run as the ordinary user of ../wayland/session_common.sh with a
# session bus of its own, seen through kwin_screenshot (its input comes
# from kwin_fake_input: kwin_e2e_common.sh). Every wait is bounded.
#
#   start_kwin [WIDTH HEIGHT [SCALE]]
#       KWin with one virtual output of WIDTH x HEIGHT logical pixels
#       (default 1280 720) at SCALE (default 1, fractions allowed): a
#       screen of WIDTH x SCALE by HEIGHT x SCALE device pixels
#       (KWIN_OUTPUT_SIZE, WxH). Returns once a screenshot of that size
#       comes. Sets WAYLAND_DISPLAY and DBUS_SESSION_BUS_ADDRESS
#       (exported), WL_COMPOSITOR_PID (dbus-run-session, KWin's parent)
#       and KWIN_PID.
#   stop_kwin             ends KWin (its bus with it), then everything of
#                         the user
#   kwin_screenshot_ppm FILE [OPTION...]   (session_common.sh's screenshot)
#                         kwin_screenshot's PPM of the screen, at its device
#                         pixels (--cursor: with the pointer as KWin shows
#                         it; --area X Y W H: that rectangle alone)
# The script sets KWIN_SCREENSHOT to the kwin_screenshot program.
#
# What KWin 5.27.5 (Debian 12) does here, found by trying:
# - /usr/bin/kwin_wayland carries the file capability cap_sys_resource,
#   which this container refuses to execute ("Operation not permitted"),
#   as root or not. A copy (cp keeps no capability) runs; it goes into the
#   session's folder, where the user can execute it, and is gone with it.
# - `--virtual --width W --height H --scale S` makes one output of W x H
#   logical pixels; the scale may be fractional. A client sees
#   wl_output.scale rounded up (2 for 1.25 and 1.5),
#   wp_fractional_scale_manager_v1 for the exact one, and
#   zwlr_layer_shell_v1 version 3.
# - It renders with OpenGL on Mesa's llvmpipe (no GPU here). Its QPainter
#   compositor (KWIN_COMPOSE=Q) would start quicker, but has no screenshot
#   interface at all ("No such object path '/org/kde/KWin/ScreenShot2'").
# - It needs a session bus: dbus-run-session gives it one and ends with
#   it. The bus here listens on $XDG_RUNTIME_DIR/bus, where libdbus and
#   GDBus look when DBUS_SESSION_BUS_ADDRESS is unset: so every as_user
#   command reaches it (as_user's clean environment has no such variable).
#   It has no service folders: nothing is activated, and the user runs
#   dbus-run-session, dbus-daemon and KWin, nothing else (no Xwayland
#   without --xwayland; --no-global-shortcuts and --no-kactivities leave
#   out parts no test uses). Its log has a few harmless complaints: no Breeze
#   decoration plugin, no tiles configuration, an unknown XKB keysym.
# - The socket (the one --socket names) is there in about 0.3 s, the
#   screenshot interface in about 1 s (on an idle machine).
# - The screenshot interface (org.kde.KWin.ScreenShot2, version 4)
#   refuses a program without a desktop file granting it ("NoAuthorized")
#   unless KWin runs with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1; it takes
#   1280 x 720 in 0.1 to 0.3 s, 1920 x 1080 in 0.2 to 0.6 s, a 1 x 1 area
#   in a quarter of that (and all of them several times longer on a busy
#   machine). Without a Plasma shell the desktop is black.
# - org_kde_kwin_fake_input (version 4) is not even listed to a client
#   without KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. Each client binding it is
#   one device with pointer, keyboard and touch (the seat's capabilities
#   become 7; without one they are 2, a keyboard); KWin ignores every
#   request of a client that has not sent `authenticate`, and grants it to
#   whoever sends it. While no pointer device exists KWin shows no pointer;
#   with one, its default pointer, drawn into --cursor screenshots.
# - On SIGTERM KWin ends at once; dbus-run-session and the bus follow, and
#   the connections of its clients close.

. "$(dirname "${BASH_SOURCE[0]}")/../wayland/session_common.sh"

KWIN_PID=
KWIN_OUTPUT_SIZE=  # the screen's device pixels, WxH

start_kwin() {
    local width=${1:-1280} height=${2:-720} scale=${3:-1}
    wayland_session_begin || return 1
    # A copy without the file capability, that the user may run.
    install -m 755 /usr/bin/kwin_wayland "$WL_DIR/kwin_wayland" || return 1
    local bus=$WL_DIR/session-bus.conf
    cat >"$bus" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<!-- written by kwin_session.sh: the session bus of one KWin, no activation -->
<busconfig>
  <type>session</type>
  <listen>unix:path=$WL_RUNTIME_DIR/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
    chmod 644 "$bus"

    WAYLAND_DISPLAY=wayland-1
    DBUS_SESSION_BUS_ADDRESS=unix:path=$WL_RUNTIME_DIR/bus
    as_user_bg "$WL_DIR/kwin.log" env KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 dbus-run-session --config-file="$bus" -- \
        "$WL_DIR/kwin_wayland" --virtual --no-lockscreen --no-global-shortcuts --no-kactivities \
        --width "$width" --height "$height" --scale "$scale" --socket "$WAYLAND_DISPLAY"
    WL_COMPOSITOR_PID=$WL_BG_PID
    WL_COMPOSITOR=kwin
    export WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
    if ! wait_until 10 kwin_up; then
        session_start_failed KWin kwin.log
        return 1
    fi
    KWIN_OUTPUT_SIZE=$(awk -v w="$width" -v h="$height" -v s="$scale" 'BEGIN { printf "%dx%d", w * s + 0.5, h * s + 0.5 }')
    # The screen is worth a look once a screenshot of it has the output's size.
    if ! wait_until 10 kwin_screen_ready; then
        cat "$WL_DIR/ready.err" >&2
        session_start_failed "KWin's screenshots at $KWIN_OUTPUT_SIZE" kwin.log
        return 1
    fi
}

# True once KWin runs and listens; sets KWIN_PID.
kwin_up() {
    KWIN_PID=$(pgrep -P "$WL_COMPOSITOR_PID" -x kwin_wayland) || return 1
    [ -S "$WL_RUNTIME_DIR/$WAYLAND_DISPLAY" ]
}

kwin_screen_ready() {
    kwin_screenshot_ppm "$WL_DIR/ready.ppm" 2>"$WL_DIR/ready.err" &&
        [ "$(head -c 32 "$WL_DIR/ready.ppm" | sed -n 2p)" = "${KWIN_OUTPUT_SIZE/x/ }" ]
}

kwin_screenshot() { kwin_screenshot_ppm "$@"; }

kwin_screenshot_ppm() {
    local file=$1
    shift
    if [ -z "${KWIN_SCREENSHOT:-}" ]; then
        echo "kwin_screenshot_ppm: KWIN_SCREENSHOT does not name the kwin_screenshot program" >&2
        return 1
    fi
    as_user timeout 12 "$KWIN_SCREENSHOT" "$@" >"$file"
}

# Ends KWin (the bus ends with it), then everything else of the user.
stop_kwin() {
    declare -F pointer_stop >/dev/null && pointer_stop
    if [ -n "$KWIN_PID" ]; then
        kill "$KWIN_PID" 2>/dev/null
        [ -n "$WL_COMPOSITOR_PID" ] && wait_until 3 not_alive "$WL_COMPOSITOR_PID"
    fi
    KWIN_PID=
    wayland_session_end
    unset DBUS_SESSION_BUS_ADDRESS
}
