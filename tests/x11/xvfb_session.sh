# Sourced by the end-to-end scripts: a private Xvfb for one test, on a
# display number the server picks itself (-displayfd), so tests running at
# the same time never meet. Every wait is bounded.
#
#   start_xvfb [WIDTHxHEIGHT [XVFB-ARGS...]]   sets DISPLAY and XVFB_PID; the
#                               further arguments go to Xvfb (more screens, say)
#   stop_xvfb                   stops that server (by its process id)
#   wait_until SECONDS CMD...   polls CMD every 50 ms; false on timeout

. "$(dirname "${BASH_SOURCE[0]}")/../shell/wait_until.sh"

XVFB_PID=
XVFB_DIR=

start_xvfb() {
    local geometry=${1:-1280x800}
    shift || true
    XVFB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/ombrivel-xvfb.XXXXXX")
    # -dpi 96: the pictures are checked pixel for pixel at their design size.
    Xvfb -displayfd 3 -screen 0 "${geometry}x24" "$@" -dpi 96 -noreset -nolisten tcp \
        3>"$XVFB_DIR/display" 2>"$XVFB_DIR/log" &
    XVFB_PID=$!
    if ! wait_until 10 test -s "$XVFB_DIR/display"; then
        echo "Xvfb did not start:" >&2
        cat "$XVFB_DIR/log" >&2
        stop_xvfb
        return 1
    fi
    export DISPLAY=":$(head -n1 "$XVFB_DIR/display")"
    if ! wait_until 10 server_answers; then
        echo "Xvfb on $DISPLAY does not answer" >&2
        stop_xvfb
        return 1
    fi
}

server_answers() { timeout 5 xwininfo -root >/dev/null 2>&1; }

stop_xvfb() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        local i
        for i in $(seq 1 100); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.05
        done
        kill -9 "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
    if [ -n "$XVFB_DIR" ]; then
        rm -rf "$XVFB_DIR"
        XVFB_DIR=
    fi
}

