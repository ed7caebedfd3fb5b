#!/usr/bin/env bash
# One show at a time on a display, in sway (scale 1):
# - a second show started while one runs ends at once with status 0, and
#   the first goes on;
# - with swayidle as the README says, input that does not end the show
#   (Tab) resets swayidle's timer, and its next timeout starts the show
#   again: each of those ends at once, so one show runs, never several; a
#   key then ends it with status 0.
#
#   e2e_one_show.sh OMBRIVEL OMBRIVEL_SIM WL_VIRTUAL_POINTER
. "$(dirname "$0")/e2e_common.sh"

draw_expected 1280x720
start_sway 1280x720 1 || exit 1

shows() { pgrep -c -u "$WL_USER" -x "$(basename "$OMBRIVEL")"; }
some_show() { [ "$(shows)" -ge 1 ]; }
no_show() { [ "$(shows)" -eq 0 ]; }

# --- a second show ---
launch
if wait_screen "image8-$SCREEN" 10; then
    as_user timeout 10 "$OMBRIVEL" >"$WORK/second.log" 2>&1
    status=$?
    [ "$status" = 0 ] && pass "a second show ended at once with status 0" ||
        fail "a second show ended with status $status: $(tail -n 2 "$WORK/second.log")"
    expect_running "the first show, after the second"
else
    fail "Image8 never showed: $SCREEN_MISS"
fi
stop_program

# --- swayidle, and Tab ---
wrapper=$WL_HOME/saver.sh
starts=$WL_HOME/saver.starts
cat >"$wrapper" <<WRAPPER
#!/bin/sh
# Run by swayidle: the show, then its exit status, one line a start.
'$OMBRIVEL' >>'$WL_HOME/saver.log' 2>&1
echo \$? >>'$starts'
WRAPPER
chown "$WL_USER" "$wrapper"
chmod 755 "$wrapper"
as_user_bg "$WORK/swayidle.log" swayidle timeout 1 "$wrapper"
idle=$WL_BG_PID
most=0
count_shows() {
    local n
    n=$(shows)
    ((n > most)) && most=$n
    return 0
}
if wait_until 10 some_show && wait_screen "image8-$SCREEN" 10; then
    for _ in 1 2 3; do
        key -s 300 -k Tab || fail "wtype did not type"
        # swayidle's timeout comes a second after the Tab: watch through it.
        for _ in $(seq 1 30); do
            count_shows
            sleep 0.05
        done
    done
    ended=$(grep -c . "$starts" 2>/dev/null)
    ((ended >= 1)) && pass "swayidle started the show again $ended times after Tab" ||
        fail "swayidle never started the show again after Tab (its log: $(tail -n 2 "$WORK/swayidle.log"))"
    if grep -qv '^0$' "$starts" 2>/dev/null; then
        fail "a show started again ended with status $(grep -v '^0$' "$starts" | head -n 1)"
    elif ((ended >= 1)); then
        pass "each show started again ended with status 0"
    fi
    ((most == 1)) && pass "one show ran at a time" || fail "$most shows ran at once"
    kill "$idle"
    wait "$idle" 2>/dev/null
    key -s 300 -k q
    if wait_until 3 no_show; then
        pass "a key ended the show"
    else
        fail "the show did not end on a key"
    fi
else
    fail "swayidle's show never came: $SCREEN_MISS"
fi
stop_sway
expect_nothing_left "sway"
finish
