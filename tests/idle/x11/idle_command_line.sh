#!/usr/bin/env bash
# ombrivel-idle's command line, with no window system and no bus: a wrong
# one is refused in one line on standard error with status 2, before
# anything starts; --help and --version answer on standard output; with
# no session at all the watcher ends with status 1, saying in one line
# what it looked for.
#   idle_command_line.sh OMBRIVEL_IDLE VERSION
set -uo pipefail
IDLE=$1 VERSION=$2

WORK=$(mktemp -d "${TMPDIR:-/tmp}/ombrivel-idle-cli.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -m 0700 "$WORK/runtime"
mkdir "$WORK/home" "$WORK/config"
export XDG_RUNTIME_DIR=$WORK/runtime HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WORK/no-system-bus
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SWAYSOCK HYPRLAND_INSTANCE_SIGNATURE XDG_CURRENT_DESKTOP

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# Runs ombrivel-idle ARGS; sets OUT, ERR and STATUS.
run() {
    timeout 5 "$IDLE" "$@" >"$WORK/out" 2>"$WORK/err"
    STATUS=$?
    OUT=$(cat "$WORK/out")
    ERR=$(cat "$WORK/err")
}

# Nothing was started nor written: a watcher takes its lock in the runtime
# folder first of all, --enable writes under XDG_CONFIG_HOME.
made() { find "$WORK/runtime" "$WORK/home" "$WORK/config" -mindepth 1; }
untouched() { [ -z "$(made)" ]; }

# Each bad command line, and what its one line names.
while IFS='|' read -r arguments names; do
    read -r -a words <<<"$arguments"
    run "${words[@]}"
    lines=$(printf '%s' "$ERR" | grep -c '')
    if [ "$STATUS" -ne 2 ] || [ -n "$OUT" ] || [ "$lines" -ne 1 ]; then
        fail "'$arguments': status $STATUS, standard output '$OUT', $lines error lines: '$ERR'"
    elif [[ $ERR != "ombrivel-idle: "*"$names"* ]]; then
        fail "'$arguments': the error does not name $names: '$ERR'"
    elif ! untouched; then
        fail "'$arguments': something started: $(made)"
    else
        echo "ok: '$arguments': $ERR"
    fi
done <<'EOF'
--bogus|'--bogus'
--after 0|'0'
--after -1|'-1'
--after junk|'junk'
--after 99999999999999999999|'99999999999999999999'
--after 25h|'25h'
--after|--after
--enable --status|--status
EOF

run --help
if [ "$STATUS" -ne 0 ] || [ -n "$ERR" ] || [[ $OUT != "Usage: ombrivel-idle "* ]]; then
    fail "--help: status $STATUS, errors '$ERR', printed '$OUT'"
else
    for option in --after --verbose --enable --disable --status --help --version; do
        grep -q -- "$option\b" <<<"$OUT" || fail "--help does not name $option"
    done
    echo "ok: --help"
fi

run --version
if [ "$STATUS" -ne 0 ] || [ -n "$ERR" ] || [ "$OUT" != "ombrivel-idle (Ombrivel) $VERSION" ]; then
    fail "--version: status $STATUS, errors '$ERR', printed '$OUT'"
else
    echo "ok: --version: $OUT"
fi

# No session at all: nothing to watch.
run --after 1s
lines=$(printf '%s' "$ERR" | grep -c '')
if [ "$STATUS" -ne 1 ] || [ -n "$OUT" ] || [ "$lines" -ne 1 ]; then
    fail "no session: status $STATUS, standard output '$OUT', $lines error lines: '$ERR'"
else
    for sought in Wayland "idle monitor" X11; do
        grep -q "$sought" <<<"$ERR" || fail "no session: the error does not name $sought: '$ERR'"
    done
    echo "ok: no session: $ERR"
fi
# Without a descriptor for the termination signals' pipe the watcher would
# be deaf to SIGTERM: it says so and ends with status 1.
timeout 5 bash -c 'for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done
                   ulimit -n 4 && exec "$0" --after 1s' "$IDLE" >"$WORK/out" 2>"$WORK/err"
status=$?
if [ "$status" -eq 1 ] && [ "$(cat "$WORK/err")" = "ombrivel-idle: cannot watch for SIGTERM, SIGINT and SIGHUP: no file descriptor left (ulimit -n is 4)" ]; then
    echo "ok: ulimit -n 4: one line, status 1"
else
    fail "ulimit -n 4: status $status, said '$(cat "$WORK/err")'"
fi
# Its error line into a pipe whose reader is gone is lost, and no signal
# ends it: it ends with its own status (1: no session).
(
    sleep 0.3  # the reader is gone by then
    timeout 5 "$IDLE" --after 1s 2>&1 >/dev/null
    echo $? >"$WORK/status"
) | true
status=$(cat "$WORK/status")
[ "$status" -eq 1 ] && echo "ok: a standard error without reader: status 1" ||
    fail "a standard error without reader: status $status (141 is SIGPIPE)"

# The desktop's own blanking that would come first, as --status says it:
# GNOME's Screen Blank from gsettings (its default, five minutes, as the
# show's default), left out where gsettings cannot answer for GNOME.
export GSETTINGS_BACKEND=memory
if [ "$(timeout 5 gsettings get org.gnome.desktop.session idle-delay 2>/dev/null)" = "uint32 300" ]; then
    XDG_CURRENT_DESKTOP=GNOME run --status
    grep -qxF "blanking:  GNOME blanks the screen after 5 minutes, as the show would come after 5 minutes: set it longer (Settings > Power > Screen Blank)" <<<"$OUT" &&
        echo "ok: --status names GNOME's Screen Blank" || fail "--status on GNOME: '$OUT'"
    XDG_CURRENT_DESKTOP=GNOME run --status --after 10m
    grep -qxF "blanking:  GNOME blanks the screen after 5 minutes, before the show would come after 10 minutes: set it longer (Settings > Power > Screen Blank)" <<<"$OUT" &&
        echo "ok: --status --after 10m says it comes before" || fail "--status --after 10m on GNOME: '$OUT'"
    XDG_CURRENT_DESKTOP=GNOME run --status --after 4m
    grep -qxF "blanking:  nothing of the desktop's comes before the show" <<<"$OUT" &&
        echo "ok: nothing to say before it" || fail "--status --after 4m on GNOME: '$OUT'"
else
    echo "(gsettings has no GNOME schema here: GNOME's blanking is not looked at)"
fi
exit "$failed"
