#!/usr/bin/env bash
# Preview mode: "/p HOST" puts the main window inside the host window (a
# 152 x 112 window of another program) at 0, 0 with the host's size,
# showing the preview picture from its 8th column on. Keys and pointer moves
# over it end nothing; destroying the host (or killing its program) ends
# the program with status 0.
. "$(dirname "$0")/e2e_common.sh"

start_xvfb 1280x800 || exit 1
HOST_X=200
HOST_Y=150

# Starts the preview host NAME: sets HOST (its window id) and HOST_PID;
# descriptor 7 is its standard input, held open (it waits for a line).
start_host() {
    local out="$WORK/$1.out"
    mkfifo "$WORK/$1.in"
    "$PREVIEW_HOST" $HOST_X $HOST_Y <"$WORK/$1.in" >"$out" 2>&1 &
    HOST_PID=$!
    HELPER_PIDS+=("$HOST_PID")
    exec 7>"$WORK/$1.in"
    wait_until 10 grep -qx '[0-9]\+' "$out" || return 1
    HOST=$(head -n1 "$out")
}

if ! start_host host; then
    fail "the preview host did not start"
    finish
fi

start_ombrivel /p "$HOST"
wait_for_windows || finish

children() { [ -n "$HOST" ] && timeout 5 xwininfo -children -id "$HOST" 2>/dev/null | grep -E '^ +0x[0-9a-f]+ '; }
has_child() { [ -n "$(children)" ]; }
if wait_until 5 has_child; then
    child=$(children)
    [ "$(wc -l <<<"$child")" -eq 1 ] && pass "the host has one child" || fail "the host has children: $child"
    grep -q '"Form5"' <<<"$child" && pass "the child is the main window" || fail "the child is not Form5: $child"
    grep -qE ' 152x112\+0\+0 ' <<<"$child" && pass "the child is at 0,0 with 152 x 112" ||
        fail "the child's geometry is not 152x112+0+0: $child"
else
    fail "nothing was placed in the host window"
fi

# After the splash: the preview picture, from its 8th column on.
wait_until 5 not_viewable Form1 || fail "the splash never went away"
sleep 0.3
screenshot "$WORK/preview.png"
expect_picture "the preview picture shows in the host" "$WORK/preview.png" "$HOST_X,$HOST_Y,152,112" \
    "$RESOURCES/preview.png" 7,0,152,112 "0 7 64 130 151" "0 13 56 99 111"

# Input over the preview ends nothing.
xdotool mousemove $((HOST_X + 60)) $((HOST_Y + 50))
sleep 0.1
xdotool mousemove $((HOST_X + 61)) $((HOST_Y + 50)) mousemove $((HOST_X + 100)) $((HOST_Y + 90))
[ "$(pointer_shape)" = visible ] && pass "the pointer shows over the preview" ||
    fail "the pointer is hidden over the preview"
xdotool key a key Escape key Shift_L
xdotool mousemove 700 600
sleep 1
running && pass "keys and pointer moves end nothing" || fail "input over the preview ended the program"

# The host goes away: so does the program, having had nothing to say.
echo destroy >&7
expect_exit_zero 2 "the host destroyed"
[ -s "$WORK/ombrivel.err" ] && fail "a preview in a host said: $(cat "$WORK/ombrivel.err")"
exec 7>&-
wait "$HOST_PID" 2>/dev/null

# Again, with the host's program killed: the server takes its window.
if start_host second_host; then
    start_ombrivel /p "$HOST"
    wait_until 30 has_child || fail "nothing was placed in the second host window"
    kill "$HOST_PID"
    expect_exit_zero 2 "the host's program killed"
else
    fail "the second preview host did not start"
fi
exec 7>&-
wait "$HOST_PID" 2>/dev/null
finish
