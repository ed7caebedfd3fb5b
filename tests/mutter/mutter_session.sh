# Sourced by the mutter end-to-end scripts: a private GNOME mutter 43,
# headless with one virtual monitor, run as the ordinary user of
# ../wayland/session_common.sh beside its own session bus and PipeWire
# daemon, seen and driven through mutter_remote (its remote desktop and
# screen cast). Every wait is bounded.
#
#   start_mutter [WIDTHxHEIGHT]
#       the bus, PipeWire, then mutter with one virtual monitor of that
#       size (default 1280x720, scale 1), then mutter_remote on it with the
#       cursor mode MUTTER_CURSOR (default embedded: the pointer is drawn
#       into the frames). Returns once a frame of the empty screen came and
#       the seat has its keyboard (a Shift tapped). Sets WAYLAND_DISPLAY
#       (exported for as_user) and WL_COMPOSITOR_PID (mutter's).
#   stop_mutter           ends mutter_remote, mutter, PipeWire, the bus and
#                         everything else of the user
#   remote CMD            one command to mutter_remote (shot FILE, key CODE
#                         press|release, abs X Y, rel DX DY, press|release
#                         left|right|middle): false when it did not answer
#                         `ok` within 10 s. The first use starts it when
#                         mutter_remote_stop stopped it.
#   mutter_remote_stop    ends mutter_remote: its remote desktop session
#                         closes, and the seat loses its pointer and keyboard
#   mutter_screenshot_ppm FILE   the newest frame of the monitor, as PPM
#                         (session_common.sh's screenshot)
#   mutter_outlived       true when nothing of the user runs but what
#                         outlives mutter: the bus, PipeWire, mutter_remote
# The test sets MUTTER_REMOTE to the mutter_remote program.
#
# What mutter 43.8 (Debian 12) does here, found by trying:
# - `mutter --headless --wayland --no-x11 --virtual-monitor WxH` runs as
#   an ordinary user with no seat, no logind and no GPU: it makes a
#   surfaceless renderer (Mesa's software GL) and a virtual monitor
#   Meta-0, with its default background (a blue gradient) and no panel.
#   --wayland-display names its socket in XDG_RUNTIME_DIR. It is up in
#   under a second.
# - It needs a session bus, where it owns org.gnome.Mutter.*: here a
#   dbus-daemon of the user's at XDG_RUNTIME_DIR/bus, where a user
#   session's bus is. It complains that there is no gnome-session, locale1
#   or colord; harmless.
# - The screen cast needs a PipeWire daemon on the same XDG_RUNTIME_DIR
#   (socket pipewire-0) and bus; mutter connects to it when a screen cast
#   starts. PipeWire complains that there is no system bus, portal or
#   realtime; harmless. No session manager (wireplumber) is needed:
#   mutter_remote links mutter's stream to its own. Without a GPU mutter
#   offers shared memory only (no DMA buffers).
# - The screen cast sends a frame only when the screen has changed. A
#   window stays on the screen for a moment (a quarter second or more)
#   after its client has gone: mutter fades it out.
# - The remote desktop session's pointer and keyboard come to the Wayland
#   seat only with their first event: until its first key the seat has no
#   keyboard, and a client's surface gets the keyboard at that first press,
#   with the key in wl_keyboard.enter's keys and no key event for its
#   press. start_mutter taps Shift so that the seat has its keyboard before
#   any client starts, as a desktop's has. When the session closes, the
#   seat loses both (capabilities 0).
# - A key held when a surface gets the keyboard is in wl_keyboard.enter's
#   keys (array[4] for one key); its release comes as a key event.
# - The pointer is not drawn until it first moves; NotifyPointerMotionAbsolute
#   takes the stream's coordinates (the monitor's logical pixels).
# - mutter ends on SIGTERM within a quarter second, closing its clients'
#   connections, but not while a remote desktop session is open: then it
#   spins in its shutdown (gdb: the main thread busy in a signal handler
#   under the context's final unref) until killed. stop_mutter closes
#   mutter_remote's session first. The bus and PipeWire outlive mutter.

. "$(dirname "${BASH_SOURCE[0]}")/../wayland/session_common.sh"

MUTTER_BUS=            # the session bus's address (session_common.sh's SESSION_BUS)
MUTTER_PIPEWIRE_PID=

start_mutter() {
    local size=${1:-1280x720}
    if [[ ! $size =~ ^[0-9]+x[0-9]+$ ]]; then
        echo "start_mutter: the size is WIDTHxHEIGHT, not $size" >&2
        return 1
    fi
    if [ -z "${MUTTER_REMOTE:-}" ]; then
        echo "start_mutter: MUTTER_REMOTE does not name the mutter_remote program" >&2
        return 1
    fi
    wayland_session_begin || return 1
    WL_COMPOSITOR=mutter
    if ! session_bus_start; then
        session_start_failed "the session bus" dbus.log
        return 1
    fi
    MUTTER_BUS=$SESSION_BUS
    as_user_bg "$WL_DIR/pipewire.log" env DBUS_SESSION_BUS_ADDRESS="$MUTTER_BUS" pipewire
    MUTTER_PIPEWIRE_PID=$WL_BG_PID
    if ! wait_until 5 test -S "$WL_RUNTIME_DIR/pipewire-0"; then
        session_start_failed PipeWire pipewire.log
        return 1
    fi

    WAYLAND_DISPLAY=wayland-1
    as_user_bg "$WL_DIR/mutter.log" env DBUS_SESSION_BUS_ADDRESS="$MUTTER_BUS" mutter --headless --wayland --no-x11 \
        --virtual-monitor "$size" --wayland-display "$WAYLAND_DISPLAY"
    WL_COMPOSITOR_PID=$WL_BG_PID
    export WAYLAND_DISPLAY
    # Its D-Bus services come a moment after its socket: mutter_remote is
    # tried until it has a frame.
    if ! wait_until 10 test -S "$WL_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
        session_start_failed mutter mutter.log
        return 1
    fi
    local tries
    for tries in 1 2 3 4 5; do
        mutter_remote_start && remote shot "$WL_HOME/ready.ppm" 2>"$WL_DIR/remote-start.err" && break
        if ((tries == 5)); then
            echo "mutter_remote never had a frame from mutter: $(cat "$WL_DIR/remote-start.err")" >&2
            session_start_failed mutter mutter.log
            return 1
        fi
        sleep 0.5
    done
    if ! remote key 42 press || ! remote key 42 release; then
        session_start_failed mutter mutter.log
        return 1
    fi
}

stop_mutter() {
    mutter_remote_stop
    # mutter first, so that its clients see it go, then its helpers.
    [ -n "$WL_COMPOSITOR_PID" ] && stop_process "$WL_COMPOSITOR_PID"
    WL_COMPOSITOR_PID=
    local pid
    for pid in "$MUTTER_PIPEWIRE_PID" "$SESSION_BUS_PID"; do
        [ -n "$pid" ] && stop_process "$pid"
    done
    MUTTER_PIPEWIRE_PID=
    SESSION_BUS_PID=
    wayland_session_end
}

mutter_outlived() {
    local pid
    for pid in $(user_processes | awk '{ print $1 }'); do
        [[ " $SESSION_BUS_PID $MUTTER_PIPEWIRE_PID ${LINE_CLIENT_PID[remote]:-} " == *" $pid "* ]] || return 1
    done
}

mutter_remote_start() {
    line_client_start remote "$WL_DIR/remote.err" env DBUS_SESSION_BUS_ADDRESS="$MUTTER_BUS" "$MUTTER_REMOTE" \
        --cursor "${MUTTER_CURSOR:-embedded}" --monitor Meta-0
}

# A command that failed ends mutter_remote: the next starts a new one.
remote() {
    line_client_running remote || mutter_remote_start || return 1
    line_command remote 10 "$@"
}

# At the end of its input mutter_remote ends its sessions and exits.
mutter_remote_stop() { line_client_stop remote; }

# The frame is written where the user may write, then moved to FILE.
mutter_screenshot_ppm() {
    remote shot "$WL_HOME/shot.ppm" && mv -f "$WL_HOME/shot.ppm" "$1"
}
mutter_screenshot() { mutter_screenshot_ppm "$@"; }
