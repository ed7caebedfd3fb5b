#!/usr/bin/env bash
# The window-system choice's refusals, with no compositor and no X server
# (no root needed): OMBRIVEL_BACKEND=bogus ends the program with status 2
# and one line naming the value; a preview (/p 123) where only
# WAYLAND_DISPLAY is set ends it with status 1 and one line saying that a
# preview needs X11; OMBRIVEL_BACKEND=x11 there ends it with status 1 and
# one line. (e2e_lifetime.sh does the last two with a compositor answering.)
# And a compositor that takes the connection and never answers: the start
# ends within its limit with status 1 and one line saying so, and a
# SIGTERM during that wait ends the program at once with status 0.
#
#   e2e_backend_choice.sh OMBRIVEL WL_SILENT_COMPOSITOR
set -uo pipefail
OMBRIVEL=$1
SILENT=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/ombrivel-wl-choice.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILURES=0

# expect WHAT STATUS PATTERN [VAR=VALUE...] -- ARGS...: the program, in an
# environment of its own (no DISPLAY; WAYLAND_DISPLAY names a socket that
# nobody serves), ends with STATUS and says one line on standard error,
# which the extended regular expression PATTERN matches whole.
expect() {
    local what=$1 status=$2 pattern=$3
    shift 3
    local -a vars=()
    while [ "$1" != -- ]; do
        vars+=("$1")
        shift
    done
    shift
    env -i PATH=/usr/bin:/bin HOME="$WORK" XDG_RUNTIME_DIR="$WORK" WAYLAND_DISPLAY=wayland-absent "${vars[@]}" \
        timeout -k 2 15 "$OMBRIVEL" "$@" >"$WORK/out" 2>"$WORK/err"
    local got=$?
    if [ "$got" -eq "$status" ] && [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -Eqx "$pattern" "$WORK/err"; then
        echo "ok: $what: status $got, \"$(cat "$WORK/err")\""
    else
        echo "FAIL: $what: status $got (not $status), standard error: $(cat "$WORK/err")" >&2
        FAILURES=$((FAILURES + 1))
    fi
}

expect "OMBRIVEL_BACKEND=bogus" 2 "ombrivel: .*OMBRIVEL_BACKEND.*'bogus'.*" \
    OMBRIVEL_BACKEND=bogus --
expect "a preview with only WAYLAND_DISPLAY" 1 "ombrivel: a preview needs X11.*" -- /p 123
expect "OMBRIVEL_BACKEND=x11 with only WAYLAND_DISPLAY" 1 "ombrivel: .*display.*" OMBRIVEL_BACKEND=x11 --

# --- a compositor that never answers ---
"$SILENT" "$WORK/silent" >"$WORK/silent.out" &
silent=$!
trap 'kill "$silent" 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 1 100); do
    grep -q ready "$WORK/silent.out" && break
    sleep 0.05
done
expect "a compositor that never answers" 1 "ombrivel: the Wayland compositor did not answer within 5 s .*" \
    OMBRIVEL_BACKEND=wayland WAYLAND_DISPLAY="$WORK/silent" --
env -i PATH=/usr/bin:/bin HOME="$WORK" XDG_RUNTIME_DIR="$WORK" OMBRIVEL_BACKEND=wayland WAYLAND_DISPLAY="$WORK/silent" \
    "$OMBRIVEL" >"$WORK/out" 2>"$WORK/err" &
program=$!
sleep 1
kill -TERM "$program"
ended=0
for _ in $(seq 1 20); do
    kill -0 "$program" 2>/dev/null || {
        ended=1
        break
    }
    sleep 0.05
done
if ((ended)); then
    wait "$program"
    status=$?
    if [ "$status" -eq 0 ]; then
        echo "ok: SIGTERM while waiting for a compositor that never answers: status 0 at once"
    else
        echo "FAIL: SIGTERM while waiting for a compositor that never answers: status $status" >&2
        FAILURES=$((FAILURES + 1))
    fi
else
    kill -KILL "$program"
    wait "$program" 2>/dev/null
    echo "FAIL: SIGTERM while waiting for a compositor that never answers: still running a second later" >&2
    FAILURES=$((FAILURES + 1))
fi
((FAILURES == 0))
