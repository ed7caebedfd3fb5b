#!/usr/bin/env bash
# "/p" with a handle that names no window (0, garbage, a number too big for
# an X window id, no handle at all): the program ends with status 0, at once,
# and one line on standard error says that there is no such window, as
# ombrivel-saver -window-id says it.
. "$(dirname "$0")/e2e_common.sh"

start_xvfb 1280x800 || exit 1
while read -r handle shown; do
    start_ombrivel /p "$handle"
    expect_exit_zero 30 "/p '$handle'"
    line="ombrivel: no window $shown on the display (/p $handle): nothing to preview in"
    if [ "$(cat "$WORK/ombrivel.err")" = "$line" ]; then
        pass "/p '$handle': one line says so"
    else
        fail "/p '$handle' said '$(cat "$WORK/ombrivel.err")', not '$line'"
    fi
done <<'CASES'
0 0x0
123456 0x1e240
-1 0xffffffffffffffff
junk 0x0
0x7fffffff 0x7fffffff
CASES
# No handle at all.
start_ombrivel /p
expect_exit_zero 30 "/p alone"
[ "$(wc -l <"$WORK/ombrivel.err")" = 1 ] && grep -q "^ombrivel: no window 0x0 on the display" "$WORK/ombrivel.err" &&
    pass "/p alone: one line says so" || fail "/p alone said '$(cat "$WORK/ombrivel.err")'"
finish
