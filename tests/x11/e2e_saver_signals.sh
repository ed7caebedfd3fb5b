#!/usr/bin/env bash
# ombrivel-saver and the termination signals: a signal that comes while the
# display is still being opened, or during the start-up decode, ends it with
# status 0; started with SIGHUP ignored (under nohup) it keeps ignoring
# SIGHUP and still ends on SIGTERM.
#
#   e2e_saver_signals.sh SAVER RESOURCES PREVIEW_HOST POINTER_SHAPE SIM SCREEN_WAIT
. "$(dirname "$0")/e2e_common.sh"

start_xvfb 1280x800 || exit 1

# --- a signal before the display answers ---
# With the server stopped, opening the display waits for its answer; the
# signal comes then, and once the server answers the saver ends, with 0.
kill -STOP "$XVFB_PID"
start_ombrivel -window
sleep 0.5
running && kill -TERM "$PROGRAM_PID"
kill -CONT "$XVFB_PID"
expect_exit_zero 10 "SIGTERM while the display was opened"

# --- a signal during the start-up decode ---
start_ombrivel -window
sleep 0.05
kill -TERM "$PROGRAM_PID"
expect_exit_zero 10 "SIGTERM at the start"

# --- started with SIGHUP ignored ---
"$BASH" -c 'trap "" HUP; exec "$0" -window' "$OMBRIVEL" >"$WORK/ombrivel.out" 2>"$WORK/ombrivel.err" &
program_started $!
wait_for_windows || finish
kill -HUP "$PROGRAM_PID"
sleep 0.5
running && pass "SIGHUP ignored before the start stays ignored" || fail "SIGHUP ended a saver started under nohup"
kill -TERM "$PROGRAM_PID" 2>/dev/null
expect_exit_zero 2 "then SIGTERM"
finish
