#!/usr/bin/env bash
# The window-system choice's refusals, with no compositor and no X server
# (no root needed): OMBRIVEL_BACKEND=bogus ends the program with status 2
# and one line naming the value; a preview (/p 123) where only
# WAYLAND_DISPLAY is set ends it with status 1 and one line saying that a
# preview needs X11; OMBRIVEL_BACKEND=x11 there ends it with status 1 and
# one line. (e2e_lifetime.sh does the last two with a compositor answering.)
#
#   e2e_backend_choice.sh OMBRIVEL
set -uo pipefail
OMBRIVEL=$1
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
        timeout 10 "$OMBRIVEL" "$@" >"$WORK/out" 2>"$WORK/err"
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
((FAILURES == 0))
