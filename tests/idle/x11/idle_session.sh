# Sourced by ombrivel-idle's X11 end-to-end scripts: a private Xvfb, a
# private session bus, and fresh XDG_RUNTIME_DIR (mode 0700), HOME and
# XDG_CONFIG_HOME, so that nothing of the machine's own session is seen or
# touched. The system bus is a socket that is not there: the machine's
# logind (a locked session, an inhibitor) never holds the show off here.
# The show is the ombrivel beside ombrivel-idle. Every wait is bounded.
#
# Every script is called as: SCRIPT OMBRIVEL_IDLE IDLE_BUS_PEER X11_SAVER_SUSPEND
# What every end-to-end script does (fail, pass, finish, alive, now_ms) is
# ../../shell/e2e_common.sh's; a failure prints the programs' output.
#
#   start_session           Xvfb (1280x800) and the bus
#   start_watcher ARGS...   ombrivel-idle ARGS in the background, its output
#                           in $WORK/watcher.out and .err; sets WATCHER_PID
#   stop_watcher            SIGTERM; sets WATCHER_STATUS (empty: it did not
#                           end within 5 s and was killed)
#   said PATTERN            how many lines of the watcher's output match
#   wait_said N PATTERN S   true once N lines match, within S seconds
#   last_show               the process id of the last show the watcher started
#   show_up / show_gone     the show's window (Form5) is viewable, or not
#   screen_saver            "TIMEOUT CYCLE" of the X server (xset q)
#   screen_saver_is T C     it is that now
#   peer_start / peer CMD / peer_stop
#                           idle_bus_peer on the session bus: one command,
#                           its answer line printed (false after 5 s)
#   suspend_start / suspend_stop
#                           x11_saver_suspend, once it said "suspended"
#   end_coprocess PID INPUT closes a coprocess's input, then ends it by PID
#   expect_show_after N SINCE WHAT / expect_no_show SHOWS SINCE WHAT /
#   key_ends_show WHAT      the show's times, with a watcher started with
#                           --after 2s --verbose (see there)

set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../x11/xvfb_session.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../../shell/e2e_common.sh"

IDLE=$1
BUS_PEER=$2
SAVER_SUSPEND=$3
SHOW_PROGRAM=$(dirname "$IDLE")/ombrivel

e2e_work ombrivel-idle-e2e
FAILURE_LOGS=("$WORK/*.out" "$WORK/*.err")
mkdir -m 0700 "$WORK/runtime"
mkdir "$WORK/home" "$WORK/config"
export XDG_RUNTIME_DIR=$WORK/runtime HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WORK/no-system-bus
unset WAYLAND_DISPLAY SWAYSOCK HYPRLAND_INSTANCE_SIGNATURE XDG_CURRENT_DESKTOP DBUS_SESSION_BUS_ADDRESS

BUS_PID=
WATCHER_PID=
WATCHER_STATUS=
PEER_PID=
SUSPEND_PID=
KILL_PIDS=()  # processes not of this shell (detached watchers): ended by pid at the end

cleanup() {
    local pid
    peer_stop
    suspend_stop
    [ -n "$WATCHER_PID" ] && stop_watcher
    for pid in "${KILL_PIDS[@]}"; do
        alive "$pid" && end_process "$pid" 5
    done
    stop_xvfb
    if [ -n "$BUS_PID" ]; then
        kill "$BUS_PID" 2>/dev/null
        wait "$BUS_PID" 2>/dev/null
    fi
    remove_work
}
trap cleanup EXIT
# A signal ends the script through its EXIT trap.
trap 'exit 129' HUP INT TERM

# --- the session ---

start_session() {
    start_xvfb 1280x800 || return 1
    dbus-daemon --session --nofork --address="unix:path=$WORK/bus" >"$WORK/bus.log" 2>&1 &
    BUS_PID=$!
    if ! wait_until 5 test -S "$WORK/bus"; then
        echo "the session bus did not start:" >&2
        cat "$WORK/bus.log" >&2
        return 1
    fi
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/bus
}

screen_saver() { timeout 5 xset q | sed -n 's/^ *timeout: *\([0-9]*\) *cycle: *\([0-9]*\).*/\1 \2/p'; }
screen_saver_is() { [ "$(screen_saver)" = "$1 $2" ]; }

# --- the watcher ---

start_watcher() {
    "$IDLE" "$@" >"$WORK/watcher.out" 2>"$WORK/watcher.err" &
    WATCHER_PID=$!
}

stop_watcher() {
    end_process "$WATCHER_PID" 5
    WATCHER_STATUS=$ENDED_STATUS
    WATCHER_PID=
}

said() { grep -c -- "$1" "$WORK/watcher.out" 2>/dev/null; }
said_at_least() { [ "$(said "$2")" -ge "$1" ]; }
wait_said() { wait_until "$3" said_at_least "$1" "$2"; }

last_show() { sed -n 's/.*show started (process \([0-9]*\)).*/\1/p' "$WORK/watcher.out" | tail -n 1; }

# --- the show ---

show_up() { timeout 5 xwininfo -name Form5 2>/dev/null | grep -q 'Map State: IsViewable'; }
show_gone() { ! show_up; }

# "WIDTH HEIGHT" of the show's window.
show_size() {
    timeout 5 xwininfo -name Form5 2>/dev/null |
        awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'
}

# Checks that show PID is the ombrivel beside ombrivel-idle, its window
# viewable over the whole screen.
check_show() {
    local pid=$1 what=$2 exe
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null)
    if [ "$exe" != "$(readlink -f "$SHOW_PROGRAM")" ]; then
        fail "$what: process $pid is '$exe', not $SHOW_PROGRAM"
    elif ! wait_until 10 show_up; then
        fail "$what: the show's window (Form5) never showed"
    elif [ "$(show_size)" != "1280 800" ]; then
        fail "$what: the show's window is $(show_size), not the screen's 1280 800"
    else
        pass "$what: the show ($pid) covers the screen"
    fi
}

# --- the peers: coprocesses, whose pipes no other process inherits ---

peer_start() {
    coproc PEER_PROC { exec "$BUS_PEER" 2>"$WORK/peer.err"; }
    # A copy: bash forgets a coprocess's pid and pipes once it has ended.
    PEER_PID=$PEER_PROC_PID
}

# Prints the peer's answer to one command.
peer() {
    local reply='' written
    [ -n "${PEER_PROC[1]:-}" ] || return 1
    # In a command substitution (a subshell of another kind would not have
    # the coprocess's pipes): a write to a peer that has ended kills only that.
    written=$(printf '%s\n' "$*" 2>/dev/null 1>&"${PEER_PROC[1]}" && echo yes)
    [ "$written" = yes ] || return 1
    IFS= read -r -t 5 reply <&"${PEER_PROC[0]}" || return 1
    printf '%s\n' "$reply"
}

# Ends a coprocess PID by closing its INPUT (the fd it reads), as its end of
# input ends it, else by its pid.
end_coprocess() {
    local pid=$1 input=$2
    [ -n "$pid" ] || return 0
    [ -n "$input" ] && eval "exec $input>&-"
    wait_until 3 not_alive "$pid" || kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

# Closes the peer's input: it leaves the bus as it is, and ends.
peer_stop() {
    end_coprocess "$PEER_PID" "${PEER_PROC[1]:-}"
    PEER_PID=
}

suspend_start() {
    local reply=''
    coproc SUSPEND_PROC { exec "$SAVER_SUSPEND" 2>"$WORK/suspend.err"; }
    SUSPEND_PID=$SUSPEND_PROC_PID
    IFS= read -r -t 5 reply <&"${SUSPEND_PROC[0]}"
    [ "$reply" = suspended ]
}

# Closes its input: the suspension ends with its connection.
suspend_stop() {
    end_coprocess "$SUSPEND_PID" "${SUSPEND_PROC[1]:-}"
    SUSPEND_PID=
}

# --- the show's times, with --after 2s ---

# Input keeps the show away and the wait counts from the last of it, or
# from the moment the last hold went. Each of those moments is read just
# before the input or the release is sent, so that what is measured is
# never shorter than what the watcher and the server saw.
readonly WAIT_MS=2000 EARLIEST_MS=2000 LATEST_MS=4000

# Waits for show number N and checks it came between EARLIEST_MS and
# LATEST_MS after SINCE (now_ms of the last input or release).
expect_show_after() {
    local n=$1 since=$2 what=$3 came
    if ! wait_said "$n" "show started (process" $(((LATEST_MS + 1000) / 1000)); then
        fail "$what: no show"
        return 1
    fi
    came=$(($(now_ms) - since))
    if [ "$came" -lt "$EARLIEST_MS" ] || [ "$came" -gt "$LATEST_MS" ]; then
        fail "$what: the show came ${came} ms after, not ${EARLIEST_MS}..${LATEST_MS} ms"
    else
        pass "$what: the show came ${came} ms after"
    fi
    check_show "$(last_show)" "$what"
}

# Ends the running show with a key; sets KEY_MS to now_ms of the key.
key_ends_show() {
    local what=$1 show ended
    show=$(last_show)
    ended=$(said "show ended: status 0")
    KEY_MS=$(now_ms)
    timeout 5 xdotool key a
    if ! wait_until 5 not_alive "$show"; then
        fail "$what: the show ($show) still runs after a key"
    elif ! wait_said $((ended + 1)) "show ended: status 0" 5; then
        fail "$what: the watcher did not say the show ended with status 0"
    elif ! wait_until 5 show_gone; then
        fail "$what: the show's window stays"
    else
        pass "$what: a key ended the show"
    fi
}

# No show for 2x the wait after SINCE: none started, no window.
expect_no_show() {
    local shows=$1 since=$2 what=$3
    while [ $(($(now_ms) - since)) -lt $((2 * WAIT_MS)) ]; do
        if [ "$(said "show started")" -gt "$shows" ] || show_up; then
            fail "$what: a show came $(($(now_ms) - since)) ms after"
            return 1
        fi
        sleep 0.1
    done
    pass "$what: no show for $((2 * WAIT_MS)) ms"
}
