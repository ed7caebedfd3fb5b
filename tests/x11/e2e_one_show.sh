#!/usr/bin/env bash
# One show a display on X11, however the display is spelled and whatever
# was tried before X11: while a show runs on :N, a second one started on
# :N.0 or unix:N, or with WAYLAND_DISPLAY naming a socket no
# compositor listens on (so that it falls back to X11), ends at once with
# status 0 and the first goes on; the same when the first is the one that
# fell back.
. "$(dirname "$0")/e2e_common.sh"

runtime=$WORK/runtime
mkdir -m 0700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
unset WAYLAND_DISPLAY OMBRIVEL_BACKEND
start_xvfb 1280x800 || exit 1
number=${DISPLAY#:}

# A second show under the given environment: it must end at once with 0.
second_show_ends() {
    local what=$1 status
    shift
    env "$@" timeout 20 "$OMBRIVEL" /s >"$WORK/second.out" 2>"$WORK/second.err"
    status=$?
    if [ "$status" -eq 0 ] && ! grep -q . "$WORK/second.err"; then
        pass "$what: the second show ended at once with status 0"
    else
        fail "$what: the second show ended with status $status: $(cat "$WORK/second.err")"
    fi
    running && pass "$what: the first show goes on" || fail "$what: the first show ended"
}

start_ombrivel /s
wait_for_windows || finish
for spelling in ":$number.0" "unix:$number" "unix:$number.0"; do
    second_show_ends "DISPLAY=$spelling" DISPLAY="$spelling"
done
second_show_ends "WAYLAND_DISPLAY naming a dead socket" WAYLAND_DISPLAY=wayland-none DISPLAY="$DISPLAY"
kill "$PROGRAM_PID"
expect_exit_zero 5 "the first show, asked to end"

# The first one fell back from Wayland to X11: its lock is X11's.
WAYLAND_DISPLAY=wayland-none start_ombrivel /s
wait_for_windows || finish
second_show_ends "after a first show that fell back from Wayland" DISPLAY="$DISPLAY"
kill "$PROGRAM_PID"
expect_exit_zero 5 "the first show, asked to end"
finish
