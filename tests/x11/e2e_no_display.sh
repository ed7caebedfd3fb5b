#!/usr/bin/env bash
# Without an X server there is nothing to show: one line on standard error
# naming the display, and exit status 1.
. "$(dirname "$0")/e2e_common.sh"

number=97
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
DISPLAY=":$number" timeout 20 "$OMBRIVEL" 2>"$WORK/err" >/dev/null
status=$?
[ $status -eq 1 ] && pass "exit status 1" || fail "exit status $status"
lines=$(wc -l <"$WORK/err")
[ "$lines" -eq 1 ] && pass "one line on standard error" || fail "$lines lines on standard error"
grep -qx "ombrivel: cannot open display ':$number'" "$WORK/err" && pass "it names the display" ||
    fail "unexpected message: $(cat "$WORK/err")"
finish
