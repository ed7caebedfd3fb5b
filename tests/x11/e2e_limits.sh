#!/usr/bin/env bash
# The show where its process lacks something: no file descriptor left for
# the termination signals' pipe (ulimit -n), memory running out while the
# pictures load (ulimit -v), a standard error whose reader is gone, closed
# standard descriptors. It ends with one line saying what is missing, or it
# shows and a SIGTERM still ends it with status 0.
. "$(dirname "$0")/e2e_common.sh"

SAVER="$(dirname "$OMBRIVEL")/ombrivel-saver"
# Room for the program and its windows, not for the eight slides (24 MiB each).
MEMORY_KB=120000

# start_limited ULIMIT-ARGS OUTPUTS PROGRAM: the program under those limits,
# with no descriptor but the standard ones (whatever the test runner left
# open is closed), and these as OUTPUTS says: "files" (standard output and
# error into $WORK), "broken" (standard error the pipe $READER_GONE, whose
# reader has ended), "closed" (standard output and error closed), "all
# closed" (standard input too).
start_limited() {
    local limits=$1 outputs=$2 program=$3
    # shellcheck disable=SC2016 # expanded by the inner shell
    local run='for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done
               ulimit '"$limits"' && exec "$0"'
    : >"$WORK/ombrivel.err"
    case $outputs in
    files) bash -c "$run" "$program" >"$WORK/ombrivel.out" 2>"$WORK/ombrivel.err" & ;;
    broken) bash -c "$run" "$program" >"$WORK/ombrivel.out" 2>&"$READER_GONE" & ;;
    closed) bash -c "$run" "$program" >&- 2>&- & ;;
    "all closed") bash -c "$run" "$program" <&- >&- 2>&- & ;;
    esac
    program_started $!
}

# Ends the program with SIGTERM, SIGKILL when that is not heard in 10 s:
# a show that does not hear SIGTERM fails, and is not waited for forever.
stop_with_sigterm() {
    local what=$1 status
    if ! running; then
        wait "$PROGRAM_PID"
        status=$?
        PROGRAM_PID=
        fail "$what: it had ended by itself, with status $status"
        return
    fi
    end_process "$PROGRAM_PID" 10
    PROGRAM_PID=
    if [ -z "$ENDED_STATUS" ]; then
        fail "$what: SIGTERM did not end it"
    elif [ "$ENDED_STATUS" -eq 0 ]; then
        pass "$what: SIGTERM ended it with status 0"
    else
        fail "$what: exit status $ENDED_STATUS"
    fi
}

start_xvfb 1280x800 || exit 1

# No file descriptor for the termination signals' pipe: the program would
# run deaf to SIGTERM. It says so and ends with status 1, under either name.
for program in "$OMBRIVEL" "$SAVER"; do
    name=$(basename "$program")
    start_limited "-n 4" files "$program"
    if ! wait_until 10 not_running; then
        stop_with_sigterm "$name under ulimit -n 4"
        fail "$name under ulimit -n 4: it ran without its signal handlers"
        continue
    fi
    wait "$PROGRAM_PID"
    status=$?
    PROGRAM_PID=
    expected="$name: cannot watch for SIGTERM, SIGINT and SIGHUP: no file descriptor left (ulimit -n is 4)"
    if [ "$status" -eq 1 ] && [ "$(cat "$WORK/ombrivel.err")" = "$expected" ]; then
        pass "$name under ulimit -n 4: status 1, '$expected'"
    else
        fail "$name under ulimit -n 4: status $status, said: $(cat "$WORK/ombrivel.err")"
    fi
done

# A few more descriptors: the pipe is there, but perhaps not the display's
# connection, its lock or its images. Either one line says that no
# descriptor was left, with status 1, or the show runs and SIGTERM ends it.
for limit in 5 6 7 8; do
    start_limited "-n $limit" files "$OMBRIVEL"
    if wait_until 3 not_running; then
        wait "$PROGRAM_PID"
        status=$?
        PROGRAM_PID=
        if [ "$status" -eq 1 ] && [ "$(wc -l <"$WORK/ombrivel.err")" -eq 1 ] &&
            grep -q "no file descriptor left" "$WORK/ombrivel.err"; then
            pass "ulimit -n $limit: status 1, '$(cat "$WORK/ombrivel.err")'"
        else
            fail "ulimit -n $limit: status $status, said: $(cat "$WORK/ombrivel.err")"
        fi
    else
        stop_with_sigterm "ulimit -n $limit"
    fi
done

# Memory running out while the pictures load: one line says so, and how
# much was asked; no picture is called damaged. The show goes on.
start_limited "-v $MEMORY_KB" files "$OMBRIVEL"
if wait_for_windows; then
    damaged=$(grep -c 'damaged picture' "$WORK/ombrivel.err")
    slides=$(grep -c '^ombrivel: Layout TFORM5: ' "$WORK/ombrivel.err")
    said=$(grep -cE '^ombrivel: Layout TFORM5: out of memory for [0-9]+ pictures? \([0-9]+\.[0-9] MiB asked for\): Image[1-8](, Image[1-8])* stays? empty\.$' "$WORK/ombrivel.err")
    if [ "$damaged" -eq 0 ] && [ "$slides" -eq 1 ] && [ "$said" -eq 1 ]; then
        pass "out of memory for the slides: one line, $(grep TFORM5 "$WORK/ombrivel.err")"
    else
        fail "out of memory for the slides: said $(cat "$WORK/ombrivel.err")"
    fi
fi
stop_with_sigterm "the show short of memory"

# Standard error is a pipe whose reader is gone (the daemon that started
# the show went away) when the first warning comes: the show goes on.
exec {READER_GONE}> >(:)
wait "$!"
start_limited "-v $MEMORY_KB" broken "$OMBRIVEL"
exec {READER_GONE}>&-
wait_for_windows
stop_with_sigterm "the show warning into a pipe without reader"

# Standard descriptors closed: the program's own descriptors (the signals'
# pipe, the X connection) never take their numbers, so its warnings go
# nowhere instead of into them, and the show goes on.
for closed in closed "all closed"; do
    start_limited "-v $MEMORY_KB" "$closed" "$OMBRIVEL"
    wait_for_windows
    stop_with_sigterm "the show warning with its standard descriptors $closed"
done

finish
