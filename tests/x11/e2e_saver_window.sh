#!/usr/bin/env bash
# ombrivel-saver in a window of another program, as a screensaver daemon
# hands it over (a 640 x 360 window of a small X client): through
# XSCREENSAVER_WINDOW, the splash and then Image8 inside that window, pixel
# for pixel as the scenario runner draws a 640 x 360 screen; the pointer
# stays visible and input ends nothing; resized to 400 x 300, the slide
# follows; stopped for 5 s and continued, the next slide change comes on
# time; SIGTERM ends it with status 0. Then through -window-id: the host's
# end ends it with status 0; and the display's end.
#
#   e2e_saver_window.sh SAVER RESOURCES PREVIEW_HOST POINTER_SHAPE SIM SCREEN_WAIT
. "$(dirname "$0")/e2e_common.sh"

start_xvfb 1280x800 || exit 1
readonly HOST_X=100 HOST_Y=100

# The screens to see, drawn by the scenario runner on screens of the
# window's sizes: the splash at 0.5 s, Image8 at 5 s, Image2 at 15 s.
draw_expected() {
    local size=$1
    printf 'wait 500\nsnapshot %s\nwait 4500\nsnapshot %s\nwait 10000\nsnapshot %s\n' \
        "$WORK/splash-$size.png" "$WORK/slide8-$size.png" "$WORK/slide2-$size.png" |
        "$SIM" --screen "$size" --script - >/dev/null
}
draw_expected 640x360
draw_expected 400x300

# shows NAME TIMEOUT_MS: the host's area shows $WORK/NAME.png within the time.
shows() { "$SCREEN_WAIT" "$WORK/$1.png" "$2" --at "$HOST_X,$HOST_Y" >"$WORK/wait.log"; }

# Starts the host window of SIZE: sets HOST (its id) and HOST_PID; descriptor
# 7 is its standard input ("resize W H"; closing it ends the host).
start_host() {
    local name=$1 size=$2
    mkfifo "$WORK/$name.in"
    "$PREVIEW_HOST" $HOST_X $HOST_Y ${size/x/ } <"$WORK/$name.in" >"$WORK/$name.out" 2>&1 &
    HOST_PID=$!
    HELPER_PIDS+=("$HOST_PID")
    exec 7>"$WORK/$name.in"
    wait_until 10 grep -qx '[0-9]\+' "$WORK/$name.out" || return 1
    HOST=$(head -n1 "$WORK/$name.out")
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$PROGRAM_PID/stat"; }

# --- through XSCREENSAVER_WINDOW ---
start_host host 640x360 || { fail "the host window did not start"; finish; }
XSCREENSAVER_WINDOW=$(printf '0x%x' "$HOST") start_ombrivel 7>&-  # the host's input stays ours alone
if shows splash-640x360 30000; then
    pass "the splash inside the window"
    screenshot "$WORK/shot-splash.png"
else
    fail "the splash never showed inside the window: $(cat "$WORK/wait.log")"
fi
shows slide8-640x360 5000 && pass "then Image8 stretched to the window" || fail "Image8 never filled the window: $(cat "$WORK/wait.log")"
screenshot "$WORK/shot-slide8.png"

xdotool mousemove $((HOST_X + 300)) $((HOST_Y + 200))
xdotool mousemove $((HOST_X + 340)) $((HOST_Y + 230))
xdotool key a
xdotool key Escape
[ "$(pointer_shape)" = visible ] && pass "the pointer shows over the saver" || fail "the saver hid the pointer"
sleep 0.5
running && pass "keys and pointer moves end nothing" || fail "input ended the saver"

echo "resize 400 300" >&7
shows slide8-400x300 3000 && pass "resized to 400 x 300: the slide follows" || fail "the slide did not follow the resize: $(cat "$WORK/wait.log")"

# Stopped from about 3 s to 8 s after its start: the change to Image2 is
# still due about 10 s after the start, not earlier, not much later, and the
# continued saver spends no burst of processor time.
while [ "$(ms_since_launch)" -lt 3000 ]; do sleep 0.05; done
kill -STOP "$PROGRAM_PID"
sleep 5
before=$(cpu_ticks)
kill -CONT "$PROGRAM_PID"
sleep 0.5
spent=$(($(cpu_ticks) - before))
[ "$spent" -le 20 ] && pass "continued: ${spent} ticks of processor time in the first half second" ||
    fail "continued: ${spent} ticks of processor time in the first half second"
if shows slide2-400x300 $((14000 - $(ms_since_launch))); then
    changed_at=$(ms_since_launch)
    [ "$changed_at" -ge 9500 ] && pass "Image2 came on time after the stop (${changed_at} ms after the start)" ||
        fail "Image2 came early: ${changed_at} ms after the start"
else
    fail "Image2 never came after the stop: $(cat "$WORK/wait.log")"
fi

kill -TERM "$PROGRAM_PID"
expect_exit_zero 1 "SIGTERM"
exec 7>&-

# --- through -window-id: the host's end ends it ---
start_host host2 640x360 || { fail "the second host window did not start"; finish; }
start_ombrivel -window-id "$HOST" 7>&-
shows splash-640x360 30000 && pass "-window-id: the splash inside the window" || fail "-window-id: no splash in the window"
exec 7>&-  # the host destroys its window and ends
expect_exit_zero 2 "-window-id: the window destroyed"

# --- the display's end ---
start_host host3 640x360 || { fail "the third host window did not start"; finish; }
start_ombrivel -window-id "$HOST" 7>&-
shows splash-640x360 30000 || fail "no splash before the display's end"
stop_xvfb
expect_exit_zero 5 "the display lost"
finish
