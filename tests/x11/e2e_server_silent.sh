#!/usr/bin/env bash
# No X server can hold the program past a termination signal, nor its
# start past a few seconds:
# - a server that takes the connection and never answers: the start ends
#   after 5 s with one line and status 1, and a SIGTERM ends it at once
#   with status 0, for the show and for the saver in a window;
# - a server stopped during the show: a SIGTERM ends the show at once with
#   status 0; a server stopped and continued is waited for, and the show
#   goes on (a key then ends it).
#
#   e2e_server_silent.sh OMBRIVEL RESOURCES PREVIEW_HOST POINTER_SHAPE SILENT_SERVER
. "$(dirname "$0")/e2e_common.sh"
SILENT_SERVER=$5
SAVER=$(dirname "$OMBRIVEL")/ombrivel-saver

# Ends PID within SECONDS (else kills it); sets ENDED_STATUS and ENDED_MS
# (since SINCE).
wait_end() {
    local pid=$1 seconds=$2 since=$3
    ENDED_STATUS=
    if wait_until "$seconds" not_alive "$pid"; then
        wait "$pid"
        ENDED_STATUS=$?
    else
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    ENDED_MS=$(($(now_ms) - since))
}

# --- a server that never answers ---
number=150
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
mkdir -p /tmp/.X11-unix
"$SILENT_SERVER" "/tmp/.X11-unix/X$number" >"$WORK/silent.out" &
silent=$!
HELPER_PIDS+=("$silent")
wait_until 5 grep -q ready "$WORK/silent.out" || fail "the silent server did not listen"

started=$(now_ms)
DISPLAY=":$number" "$OMBRIVEL" /s >/dev/null 2>"$WORK/silent.err" &
wait_end $! 15 "$started"
line="ombrivel: the X server of display ':$number' did not answer within 5 s"
if [ "$ENDED_STATUS" = 1 ] && [ "$(cat "$WORK/silent.err")" = "$line" ] && ((ENDED_MS >= 5000)); then
    pass "a server that never answers: after ${ENDED_MS} ms, one line and status 1"
else
    fail "a server that never answers: status '${ENDED_STATUS:-still running}' after ${ENDED_MS} ms: $(cat "$WORK/silent.err")"
fi
for program in "$OMBRIVEL /s" "$SAVER -window"; do
    name=$(basename "${program% *}")
    # shellcheck disable=SC2086 # the program and its option
    DISPLAY=":$number" $program >/dev/null 2>"$WORK/silent.err" &
    pid=$!
    sleep 1
    signalled=$(now_ms)
    kill -TERM "$pid"
    wait_end "$pid" 10 "$signalled"
    if [ "$ENDED_STATUS" = 0 ] && ((ENDED_MS < 1000)); then
        pass "$name, waiting for a server that never answers: SIGTERM ended it in ${ENDED_MS} ms, status 0"
    else
        fail "$name, waiting for a server that never answers: SIGTERM: status '${ENDED_STATUS:-still running}' after ${ENDED_MS} ms"
    fi
done
kill "$silent"
wait "$silent" 2>/dev/null
rm -f "/tmp/.X11-unix/X$number"

# --- a server stopped during the show ---
start_xvfb 1280x800 || finish
start_ombrivel /s
if wait_for_windows; then
    kill -STOP "$XVFB_PID"
    sleep 1.5  # past the splash's end, whose frame the stopped server does not take
    signalled=$(now_ms)
    kill -TERM "$PROGRAM_PID"
    wait_end "$PROGRAM_PID" 10 "$signalled"
    PROGRAM_PID=
    kill -CONT "$XVFB_PID"
    if [ "$ENDED_STATUS" = 0 ] && ((ENDED_MS < 1000)); then
        pass "a server stopped during the show: SIGTERM ended it in ${ENDED_MS} ms, status 0"
    else
        fail "a server stopped during the show: SIGTERM: status '${ENDED_STATUS:-still running}' after ${ENDED_MS} ms"
    fi
fi

# --- stopped, then continued: waited for ---
start_ombrivel /s
if wait_for_windows; then
    kill -STOP "$XVFB_PID"
    sleep 2
    kill -CONT "$XVFB_PID"
    sleep 0.5
    if running; then
        pass "a server stopped for 2 s: the show waited and goes on"
        timeout 5 xdotool key a
        expect_exit_zero 5 "a key, once the server answered again"
    else
        fail "a server stopped for 2 s: the show ended (status $(wait "$PROGRAM_PID"; echo $?))"
    fi
fi
finish
