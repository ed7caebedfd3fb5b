#!/usr/bin/env bash
# The program as an idle daemon's screensaver in sway (scale 1): swayidle
# runs it through a small wrapper (which writes its exit status to a file)
# after a second without input, and touches a file after three. The show
# comes by itself a second or more after the last input (a screenshot
# equals the runner's splash or Image8); the later timeout still comes
# while it runs (the program does not keep the session awake); a key ends
# it with status 0.
#
# The last input is a key typed by wtype, whose keyboard goes with it:
# the show starts with no device in the seat, whatever becomes of the
# devices present at the start (e2e_devices_at_start.sh).
#
#   e2e_daemon.sh OMBRIVEL OMBRIVEL_SIM WL_VIRTUAL_POINTER
. "$(dirname "$0")/e2e_common.sh"

draw_expected 1280x720
start_sway 1280x720 1 || exit 1

wrapper=$WL_HOME/saver.sh
status_file=$WL_HOME/saver.status
later_file=$WL_HOME/later
cat >"$wrapper" <<WRAPPER
#!/bin/sh
# Run by swayidle: the show, then its exit status for the test.
'$OMBRIVEL' >'$WL_HOME/saver.log' 2>&1
echo \$? >'$status_file'
WRAPPER
chown "$WL_USER" "$wrapper"
chmod 755 "$wrapper"

show_process() { pgrep -u "$WL_USER" -x "$(basename "$OMBRIVEL")" >/dev/null; }
# Either screen of the show's first seconds; SHOWN_AT: ms since the last input.
show_shown() {
    local shot=$SHOTS/daemon-show.ppm name
    screenshot_ppm "$shot" || return 1
    for name in "splash-$SCREEN" "image8-$SCREEN"; do
        if cmp -s "$shot" "$EXPECTED/$name.ppm"; then
            SHOWN_AT=$(($(now_ms) - LAST_INPUT))
            SHOWN=$name
            mv -f "$shot" "$SHOTS/daemon-$name.ppm"
            return 0
        fi
    done
    return 1
}

as_user_bg "$WORK/swayidle.log" swayidle timeout 1 "$wrapper" timeout 3 "touch '$later_file'"
idle=$WL_BG_PID
sleep 0.3  # swayidle set up its timeouts
key -k F13 || fail "wtype did not type"
LAST_INPUT=$(now_ms)

if wait_until 10 show_shown; then
    if ((SHOWN_AT >= 1000)); then
        pass "the show came by itself ${SHOWN_AT} ms after the last input (${SHOWN%%-*})"
    else
        fail "the show came only ${SHOWN_AT} ms after the last input"
    fi
else
    fail "the show never came (swayidle: $(tail -n 3 "$WORK/swayidle.log"))"
fi

if wait_until 6 test -e "$later_file"; then
    show_process && [ ! -e "$status_file" ] && pass "the later timeout came while the show ran" ||
        fail "the later timeout came, but the show had ended: $(cat "$status_file" 2>/dev/null)"
else
    fail "the later timeout never came while the show ran: the session was kept awake"
fi
# swayidle's work is done: without it nothing starts the show again after
# the key. Its commands run detached; the show goes on.
kill "$idle"
wait "$idle" 2>/dev/null

key -s 400 -k q
if wait_until 3 test -s "$status_file"; then
    status=$(cat "$status_file")
    [ "$status" = 0 ] && pass "a key ended the show with status 0" || fail "a key ended the show with status $status"
else
    fail "the show did not end on a key"
fi
show_process && fail "the show still runs"

stop_sway
expect_nothing_left "sway"
finish
