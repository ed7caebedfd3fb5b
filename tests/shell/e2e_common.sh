# Sourced by the end-to-end scripts' common files (../x11/e2e_common.sh,
# ../wayland/e2e_common.sh, ../wayland/session_common.sh,
# ../idle/x11/idle_session.sh): what an end-to-end script does whatever the
# window system. Every wait is bounded. Sourced twice, it does nothing the
# second time.
#
#   e2e_work NAME           makes the script's folder $WORK (in TMPDIR)
#   remove_work             removes it; KEEP_WORK=1 keeps it and says where
#   fail WHAT / pass WHAT   one check's result; fail counts in FAILURES
#   finish                  ends the script: status 0 only when nothing
#                           failed; after a failure the files that match
#                           FAILURE_LOGS (patterns) are printed first
#   now_ms                  a clock in milliseconds
#   alive PID / not_alive PID   PID runs (a zombie has ended)
#   end_process PID [SECONDS]   SIGTERM, SECONDS (3) to end, then SIGKILL;
#                           reaped when a child, its status in ENDED_STATUS
#                           (empty when it had to be killed)
#   wait_until SECONDS CMD...   polls CMD every 50 ms; false on timeout
#   user_processes_of USER  lists USER's processes that still run ("PID
#                           STAT ARGS" a line)
#   no_process_of USER      true when none runs
#   end_user_processes USER SIGTERM to every one, 3 s to end, then SIGKILL
#                           and 3 s more; false when some still run
#
# The program under test, which the backend's file starts and then names
# with program_started:
#
#   program_started PID     PROGRAM_PID, and LAUNCHED_AT (now_ms)
#   ms_since_launch / after_ms MS   (sleeps until MS after the launch)
#   running / not_running   the program runs, or not
#   stop_program            ends it (end_process)
#   wait_exit SECONDS       waits for its end, sets EXIT_STATUS; false (and
#                           the program stopped) when it still runs then
#   expect_exit_zero SECONDS WHAT / expect_running WHAT
#                           checks; a bad status quotes the last lines of
#                           PROGRAM_LOG

if [ -z "${E2E_COMMON:-}" ]; then
E2E_COMMON=1

. "$(dirname "${BASH_SOURCE[0]}")/wait_until.sh"

WORK=
FAILURES=0
FAILURE_LOGS=()
PROGRAM_PID=
PROGRAM_LOG=
LAUNCHED_AT=
EXIT_STATUS=

e2e_work() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX") || exit 1
}

remove_work() {
    [ -n "$WORK" ] || return 0
    if [ -n "${KEEP_WORK:-}" ]; then echo "kept $WORK" >&2; else rm -rf "$WORK"; fi
}

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

pass() { echo "ok: $*"; }

finish() {
    ((FAILURES == 0)) && exit 0
    local pattern file
    for pattern in "${FAILURE_LOGS[@]}"; do
        while IFS= read -r file; do
            [ -s "$file" ] || continue
            echo "--- ${file##*/}:" >&2
            cat "$file" >&2
        done < <(compgen -G "$pattern")
    done
    exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The state is read from /proc without a process of its own: wait_until
# counts its tries, so a slow check would stretch every wait.
alive() {
    local stat
    kill -0 "$1" 2>/dev/null && read -r stat 2>/dev/null <"/proc/$1/stat" && [[ ${stat##*) } != Z* ]]
}
not_alive() { ! alive "$1"; }

end_process() {
    local pid=$1 seconds=${2:-3}
    ENDED_STATUS=
    kill "$pid" 2>/dev/null
    if wait_until "$seconds" not_alive "$pid"; then
        wait "$pid" 2>/dev/null
        ENDED_STATUS=$?
    else
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    return 0
}

# A zombie has ended: a child whose parent died first waits as one until
# whoever adopted it reaps it.
user_processes_of() { ps -u "$1" -o pid=,stat=,args= | awk '$2 !~ /^Z/'; }
no_process_of() { [ -z "$(user_processes_of "$1")" ]; }

end_user_processes() {
    local signal
    for signal in TERM KILL; do
        pkill "-$signal" -u "$1" 2>/dev/null || return 0
        wait_until 3 no_process_of "$1" && return 0
    done
    return 1
}

# --- the program ---

program_started() {
    PROGRAM_PID=$1
    LAUNCHED_AT=$(now_ms)
}

ms_since_launch() { echo $(($(now_ms) - LAUNCHED_AT)); }

after_ms() {
    local left=$(($1 - $(ms_since_launch)))
    ((left > 0)) && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
    return 0
}

running() { [ -n "$PROGRAM_PID" ] && alive "$PROGRAM_PID"; }
not_running() { ! running; }

stop_program() {
    [ -n "$PROGRAM_PID" ] || return 0
    end_process "$PROGRAM_PID"
    PROGRAM_PID=
}

wait_exit() {
    EXIT_STATUS=
    if ! wait_until "$1" not_alive "$PROGRAM_PID"; then
        stop_program
        return 1
    fi
    wait "$PROGRAM_PID"
    EXIT_STATUS=$?
    PROGRAM_PID=
}

expect_exit_zero() {
    local seconds=$1 what=$2
    if ! wait_exit "$seconds"; then
        fail "$what: still running ${seconds}s later"
    elif [ "$EXIT_STATUS" -ne 0 ]; then
        fail "$what: exit status $EXIT_STATUS; the program said: $(tail -n 3 "$PROGRAM_LOG" 2>/dev/null)"
    else
        pass "$what: ended with status 0"
    fi
}

expect_running() {
    if running; then
        pass "$1: still running"
    else
        wait "$PROGRAM_PID" 2>/dev/null
        fail "$1: the program ended (status $?)"
        PROGRAM_PID=
        return 1
    fi
}

fi
