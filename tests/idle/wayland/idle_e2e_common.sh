# Sourced by ombrivel-idle's Wayland end-to-end scripts, after the
# compositor's own common file (../../wayland/e2e_common.sh,
# ../../kwin/kwin_e2e_common.sh or ../../mutter/mutter_e2e_common.sh),
# which gives the session, its user, the screenshots and the runner's
# screens (draw_expected). The watcher runs as the session's user with
# --verbose, its output read for what it did; the show it starts is the
# ombrivel beside it, which must be the OMBRIVEL the script was given.
# Every wait is bounded.
#
# The script sets IDLE (ombrivel-idle), and BUS_PEER (idle_bus_peer) and
# INHIBITOR (wl_idle_inhibitor) where it uses them, then sources this
# file. It defines idle_key: one key typed the compositor's way, the
# last input, timed in INPUT_FROM and INPUT_TO (below).
#
#   watcher_start [OPTION...]   the watcher (default --after 2s --verbose),
#                           its output in $WORK/watcher-N.log; returns once
#                           it said what it watches. Sets WATCHER_PID,
#                           WATCHER_LOG. It sees no system bus (a socket
#                           that is not there): the machine's logind holds
#                           nothing off here.
#   said PATTERN            how many lines of the watcher's log match
#   wait_said N PATTERN SECONDS   true once N lines match
#   expect_said PATTERN WHAT      a line matches, within 3 s
#   expect_show WHAT        the watcher's next show: it started IDLE_WAIT_MS
#                           (less IDLE_EARLY_MS) or more after the earliest
#                           the last input (or release) can have been,
#                           INPUT_FROM, and not much later than INPUT_TO;
#                           its screen is the runner's splash or Image8.
#                           Sets SHOW_PID.
#   expect_no_show SECONDS WHAT   no show starts for that long
#   end_show_by_key WHAT    idle_key ends the running show: status 0
#   expect_second_watcher WHAT    a second watcher ends at once, status 0,
#                           naming the first
#   expect_watcher_end SECONDS PATTERN WHAT   the watcher ends by itself
#                           with status 0, its last words matching PATTERN,
#                           and its show with it
#   watcher_term WHAT       SIGTERM to the watcher: it and its show end, 0
#   client_start NAME CMD...    CMD as the user, a coprocess: lines to its
#                           input, lines from its output; its errors in
#                           $WORK/NAME.err (session_common.sh's
#                           line_client_start, as the input clients)
#   client NAME LINE        sends LINE, sets CLIENT_REPLY to the answer line
#   client_line NAME SECONDS    reads one line it says by itself
#   client_stop NAME        closes its input and waits for its end (3 s),
#                           then kills it; sets CLIENT_STATUS
#   boot_ms                 the clock of /proc (boot time), in 10-ms steps
#   mark_input_from / mark_input_to   INPUT_FROM / INPUT_TO: now
#   idle_finish             finish (e2e_common.sh), the watchers' logs
#                           printed first when something failed
#
# Times are taken on the clock /proc gives a process's start on, so that
# the show's start is compared with the input's to 10 ms.

IDLE_WAIT_MS=2000  # the wait the watcher is given: --after 2s
IDLE_LATE_MS=1500  # how much later than that a show may come
# How much sooner: the clocks' 10-ms step, and whatever the compositor's
# own timer allows itself (the script sets it).
: "${IDLE_EARLY_MS:=10}"

for tool in "$IDLE" ${BUS_PEER:-} ${INHIBITOR:-}; do
    [ -x "$tool" ] || {
        echo "FAIL: $tool is missing (the tests' tools are built with them)"
        exit 1
    }
done
if ! [ "$(dirname "$IDLE")/ombrivel" -ef "$OMBRIVEL" ]; then
    echo "FAIL: the show the watcher starts, $(dirname "$IDLE")/ombrivel, is not $OMBRIVEL"
    exit 1
fi

CLK_TCK=$(getconf CLK_TCK)
WATCHER_PID=
WATCHER_LOG=
WATCHERS=0
SHOW_PID=
SHOWS_SEEN=0  # "show started" lines of this watcher's log already looked at
INPUT_FROM=
INPUT_TO=
CLIENT_REPLY=
CLIENT_STATUS=

idle_cleanup() {
    [ -n "$WATCHER_PID" ] && stop_process "$WATCHER_PID"
    WATCHER_PID=
    e2e_cleanup
}
trap idle_cleanup EXIT

boot_ms() {
    local up
    read -r up _ </proc/uptime
    echo $((10#${up/./} * 10))
}
mark_input_from() { INPUT_FROM=$(boot_ms); }
mark_input_to() { INPUT_TO=$(boot_ms); }

# When process PID started, on boot_ms's clock; false once it has gone.
process_started_ms() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # shellcheck disable=SC2086 # the fields after the name, as words
    set -- ${stat##*) }
    echo $((${20} * 1000 / CLK_TCK))
}

# In a child about to run a client or the watcher: the pipes to the
# clients already running are not its to hold (a client whose input a
# later child still held open would never see its end).
close_client_pipes() {
    local fd
    for fd in $(line_client_pipes); do
        eval "exec $fd>&-"
    done
}

# --- the watcher ---

watcher_start() {
    (($#)) || set -- --after 2s --verbose
    WATCHERS=$((WATCHERS + 1))
    WATCHER_LOG=$WORK/watcher-$WATCHERS.log
    SHOWS_SEEN=0
    SHOW_PID=
    # bash starts a background command with SIGINT ignored: the default back.
    user_command env --default-signal=INT DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WL_DIR/no-system-bus" "$IDLE" "$@"
    # The subshell execs the watcher: $! is its pid.
    (
        close_client_pipes
        exec "${WL_COMMAND[@]}"
    ) >"$WATCHER_LOG" 2>&1 &
    WATCHER_PID=$!
    if ! wait_until 10 grep -q ' watching ' "$WATCHER_LOG"; then
        fail "the watcher did not say what it watches within 10 s: $(tail -n 3 "$WATCHER_LOG" | tr '\n' ';')"
        return 1
    fi
}

said() { grep -c -e "$1" "$WATCHER_LOG"; }
said_at_least() { [ "$(said "$2")" -ge "$1" ]; }
wait_said() { wait_until "$3" said_at_least "$1" "$2"; }

expect_said() {
    if wait_said 1 "$1" 3; then pass "$2"; else fail "$2: the watcher never said \"$1\""; fi
}

# The user's show processes.
show_processes() { pgrep -u "$WL_USER" -x "$(basename "$OMBRIVEL")"; }

# Screenshots until one equals a screen of the show's first seconds, the
# runner's splash or Image8 (SHOWN says which), SECONDS at most: on the
# clock, a screenshot taking a while in KWin.
show_on_screen() {
    local shot=$SHOTS/show-$WATCHERS-$SHOWS_SEEN.ppm name deadline=$(($(now_ms) + $1 * 1000))
    SHOWN=
    while :; do
        if screenshot_ppm "$shot"; then
            for name in "splash-$SCREEN" "image8-$SCREEN"; do
                if cmp -s "$shot" "$EXPECTED/$name.ppm"; then
                    SHOWN=${name%%-*}
                    return 0
                fi
            done
        fi
        (($(now_ms) < deadline)) || return 1
        sleep 0.02
    done
}

expect_show() {
    local what=$1 line started since latest
    SHOW_PID=
    latest=$((INPUT_TO + IDLE_WAIT_MS + IDLE_LATE_MS))
    if ! wait_said $((SHOWS_SEEN + 1)) 'show started (process ' $(((latest - $(boot_ms)) / 1000 + 2)); then
        fail "$what: no show ($(tail -n 2 "$WATCHER_LOG" | tr '\n' ';'))"
        return 1
    fi
    SHOWS_SEEN=$((SHOWS_SEEN + 1))
    line=$(grep -e 'show started (process ' "$WATCHER_LOG" | sed -n "${SHOWS_SEEN}p")
    [[ $line =~ show\ started\ \(process\ ([0-9]+)\) ]] && SHOW_PID=${BASH_REMATCH[1]}
    if [ -z "$SHOW_PID" ] || ! started=$(process_started_ms "$SHOW_PID"); then
        fail "$what: the show ($SHOW_PID) ended at once: $(tail -n 2 "$WATCHER_LOG" | tr '\n' ';')"
        return 1
    fi
    if ! [ "$(readlink "/proc/$SHOW_PID/exe")" -ef "$OMBRIVEL" ]; then
        fail "$what: the show ($SHOW_PID) is $(readlink "/proc/$SHOW_PID/exe"), not $OMBRIVEL"
    fi
    since=$((started - INPUT_FROM))
    if ((since < IDLE_WAIT_MS - IDLE_EARLY_MS)); then
        fail "$what: the show started only $since ms after the last input"
    elif ((started > latest)); then
        fail "$what: the show started $((started - INPUT_TO)) ms after the last input"
    else
        pass "$what: the show started $since ms after the last input"
    fi
    if show_on_screen 8; then
        pass "$what: the show's $SHOWN on the screen $(($(boot_ms) - started)) ms after its start"
    else
        local last=$SHOTS/show-$WATCHERS-$SHOWS_SEEN.ppm
        fail "$what: no screenshot was the runner's splash or Image8 within 8 s; the last has" \
            "$(differing_pixels "$last" "$EXPECTED/splash-$SCREEN.ppm") pixels unlike the splash ($last)"
    fi
}

# A show started since SHOWS_SEEN, or a show process runs.
some_show() { said_at_least $((SHOWS_SEEN + 1)) 'show started (process ' || show_processes >/dev/null; }

expect_no_show() {
    local seconds=$1 what=$2
    if wait_until "$seconds" some_show; then
        fail "$what: a show started within $seconds s: $(tail -n 2 "$WATCHER_LOG" | tr '\n' ';')"
        return 1
    fi
    pass "$what: no show for $seconds s"
}

end_show_by_key() {
    local what=$1 ended
    ended=$(said 'show ended: status 0')
    idle_key || fail "$what: the key was not typed"
    if ! wait_said $((ended + 1)) 'show ended: status 0' 3; then
        fail "$what: the watcher did not say the show ended with status 0: $(tail -n 2 "$WATCHER_LOG" | tr '\n' ';')"
    elif ! wait_until 2 not_alive "$SHOW_PID"; then
        fail "$what: the show ($SHOW_PID) still runs"
    else
        pass "$what: the show ended with status 0"
    fi
}

expect_second_watcher() {
    local what=$1 out status started took
    started=$(boot_ms)
    out=$(
        close_client_pipes
        as_user timeout 10 env DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WL_DIR/no-system-bus" "$IDLE" --after 2s --verbose 2>&1
    )
    status=$?
    took=$(($(boot_ms) - started))
    local want="ombrivel-idle: a watcher runs in this session already (process $WATCHER_PID)"
    if [ "$status" -ne 0 ]; then
        fail "$what: status $status: $out"
    elif [ "$out" != "$want" ]; then
        fail "$what: it said \"$out\", not \"$want\""
    elif ((took > 1500)); then
        fail "$what: it took $took ms to end"
    else
        pass "$what: it ended with status 0 in $took ms, naming the first ($WATCHER_PID)"
    fi
    not_alive "$WATCHER_PID" && fail "$what: the first watcher has ended"
}

# Waits up to SECONDS for the watcher's end; sets WATCHER_STATUS. False
# (and the watcher stopped) when it still runs then.
watcher_wait() {
    WATCHER_STATUS=
    if ! wait_until "$1" not_alive "$WATCHER_PID"; then
        stop_process "$WATCHER_PID"
        WATCHER_PID=
        return 1
    fi
    wait "$WATCHER_PID"
    WATCHER_STATUS=$?
    WATCHER_PID=
}

expect_watcher_end() {
    local seconds=$1 pattern=$2 what=$3 show=$SHOW_PID
    if ! watcher_wait "$seconds"; then
        fail "$what: the watcher still ran $seconds s later"
    elif [ "$WATCHER_STATUS" -ne 0 ]; then
        fail "$what: the watcher ended with status $WATCHER_STATUS: $(tail -n 3 "$WATCHER_LOG" | tr '\n' ';')"
    elif ! grep -q -e "$pattern" "$WATCHER_LOG"; then
        fail "$what: the watcher never said \"$pattern\": $(tail -n 3 "$WATCHER_LOG" | tr '\n' ';')"
    else
        pass "$what: the watcher ended with status 0 ($(grep -e "$pattern" "$WATCHER_LOG" | tail -n 1 | cut -d' ' -f3-))"
    fi
    if [ -n "$show" ]; then
        wait_until 2 not_alive "$show" && pass "$what: its show ended with it" ||
            fail "$what: its show ($show) still runs"
    fi
    SHOW_PID=
}

watcher_term() {
    kill -TERM "$WATCHER_PID"
    expect_watcher_end 5 'ending: asked to by a signal' "$1"
}

# --- clients ---

client_start() {
    local name=$1
    shift
    line_client_start "$name" "$WORK/$name.err" "$@"
}

client() {
    local name=$1
    shift
    line_client "$name" 10 "$@"
    local answered=$?
    CLIENT_REPLY=$LINE_REPLY
    return $answered
}

client_line() {
    line_client_read "$1" "$2"
    local answered=$?
    CLIENT_REPLY=$LINE_REPLY
    return $answered
}

client_stop() {
    line_client_stop "$1"
    CLIENT_STATUS=$LINE_CLIENT_STATUS
}

idle_finish() {
    if ((FAILURES)); then
        local log
        for log in "$WORK"/watcher-*.log; do
            [ -f "$log" ] && printf '%s:\n%s\n' "${log##*/}" "$(cat "$log")" >&2
        done
    fi
    finish
}
