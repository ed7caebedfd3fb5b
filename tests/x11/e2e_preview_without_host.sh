#!/usr/bin/env bash
# "/p" with a handle that names no window (0, garbage, a number too big for
# an X window id, no handle at all): the program ends with status 0, at once.
. "$(dirname "$0")/e2e_common.sh"

start_xvfb 1280x800 || exit 1
for handle in 0 123456 -1 ""; do
    start_ombrivel /p "$handle"
    expect_exit_zero 30 "/p '$handle'"
    if grep -q . "$WORK/ombrivel.err"; then
        fail "/p '$handle' wrote to standard error: $(cat "$WORK/ombrivel.err")"
    fi
done
finish
