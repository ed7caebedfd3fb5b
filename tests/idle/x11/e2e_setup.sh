#!/usr/bin/env bash
# ombrivel-idle --enable, --status and --disable on an X11 desktop that
# runs XDG autostart entries (Xfce): the entry is written, the watcher
# runs detached in a session of its own and the show comes after its
# wait; a second --enable with another wait replaces both; --disable
# takes both away. In a sway session no entry is written: the line for
# sway's config is said instead. Without HOME, or with no autostart
# folder to be had, --enable fails in one line and leaves nothing behind.
. "$(dirname "$0")/idle_session.sh"

export XDG_CURRENT_DESKTOP=XFCE
ENTRY=$XDG_CONFIG_HOME/autostart/ombrivel-idle.desktop

# Runs ombrivel-idle ARGS (bounded), in the environment changed by RUN_ENV
# (env's arguments); sets OUT, ERR and STATUS.
RUN_ENV=()
run() {
    timeout 20 env "${RUN_ENV[@]}" "$IDLE" "$@" >"$WORK/run.out" 2>"$WORK/run.err"
    STATUS=$?
    OUT=$(cat "$WORK/run.out")
    ERR=$(cat "$WORK/run.err")
}

# The process id that "started now (process N)" names in OUT.
started_pid() { sed -n 's/^  started now (process \([0-9]*\)), watching .*/\1/p' <<<"$OUT"; }

# Expects --enable --after WAIT (SECONDS of it) to have started a watcher,
# detached, watching the X server; sets WATCHER to its pid.
expect_enabled() {
    local seconds=$2 what="--enable --after $1"
    WATCHER=$(started_pid)
    [ -n "$WATCHER" ] && KILL_PIDS+=("$WATCHER")
    if [ "$STATUS" -ne 0 ] || [ -n "$ERR" ]; then
        fail "$what: status $STATUS, errors '$ERR'"
    elif ! grep -qxF "ombrivel-idle: enabled: the show comes after $seconds seconds without input" <<<"$OUT"; then
        fail "$what does not say it is enabled:"$'\n'"$OUT"
    elif ! grep -qF "watching MIT-SCREEN-SAVER (X11, $DISPLAY)" <<<"$OUT" || [ -z "$WATCHER" ]; then
        fail "$what does not name the process started and its idle source:"$'\n'"$OUT"
    elif ! alive "$WATCHER"; then
        fail "$what: the watcher it started ($WATCHER) does not run"
    elif [ "$(ps -o sid= -p "$WATCHER" | tr -d ' ')" != "$WATCHER" ] ||
        [ "$(ps -o sid= -p "$WATCHER")" = "$(ps -o sid= -p $$)" ]; then
        fail "$what: the watcher ($WATCHER) is not in a session of its own: sid $(ps -o sid= -p "$WATCHER")"
    else
        pass "$what: enabled, watcher $WATCHER started detached, watching MIT-SCREEN-SAVER"
    fi
}

# The entry's Exec line runs this program with --after WAIT.
expect_entry() {
    local wait=$1 exec
    exec=$(grep '^Exec=' "$ENTRY" 2>/dev/null)
    if [ ! -f "$ENTRY" ]; then
        fail "no autostart entry $ENTRY"
    elif [ "$exec" != "Exec=$IDLE --after $wait" ] && [ "$exec" != "Exec=\"$IDLE\" --after $wait" ]; then
        fail "the entry's Exec line is '$exec', not $IDLE --after $wait"
    else
        pass "the entry runs '${exec#Exec=}'"
    fi
}

# --status names this line exactly.
expect_status_line() {
    local line=$1
    run --status
    grep -qxF -- "$line" <<<"$OUT" || fail "--status does not say '$line':"$'\n'"$OUT"
}

# The show of watcher PID: its child, the ombrivel beside ombrivel-idle.
show_of() { ps --ppid "$1" -o pid= | tr -d ' ' | head -n 1; }

# Nothing runs in the session: a watcher that --enable left would show in --status.
no_watcher() {
    run --status
    grep -qxF "running:   no, not in this session" <<<"$OUT"
}

# The last run failed in one line with status 1, and left no entry and no watcher.
expect_refused() {
    local what=$1 error=$ERR
    if [ "$STATUS" -ne 1 ] || [ -n "$OUT" ] || [ "$(wc -l <<<"$ERR")" -ne 1 ] || [[ $ERR != "ombrivel-idle: "* ]]; then
        fail "$what: status $STATUS, standard output '$OUT', errors '$ERR'"
    elif [ -e "$ENTRY" ]; then
        fail "$what: an entry was written"
    elif ! wait_until 5 no_watcher; then
        fail "$what: a watcher was left running: $OUT"
    else
        pass "$what: status 1, '$error'"
    fi
}

start_session || exit 1
users_saver=$(screen_saver)

# --- enabled: the entry, the detached watcher, the show ---
enabled_at=$(now_ms)
run --enable --after 2s
expect_enabled 2s 2
grep -qxF "  starts with each session: $ENTRY" <<<"$OUT" || fail "--enable does not name the entry:"$'\n'"$OUT"
expect_entry 2s
first=$WATCHER
expect_status_line "enabled:   yes, after 2 seconds ($ENTRY)"
expect_status_line "running:   yes, process $first, after 2 seconds, watching MIT-SCREEN-SAVER (X11, $DISPLAY)"
# The watcher cannot have started counting before --enable was run.
if wait_until 6 show_up; then
    came=$(($(now_ms) - enabled_at))
    show=$(show_of "$first")
    if [ "$came" -ge 2000 ]; then
        pass "the detached watcher's show came ${came} ms after --enable"
    else
        fail "the detached watcher's show came ${came} ms after --enable, before its wait"
    fi
    check_show "$show" "the detached watcher's show"
else
    fail "the detached watcher started no show"
    show=
fi

# --- another wait replaces the watcher and the entry ---
run --enable --after 3s
expect_enabled 3s 3
expect_entry 3s
if [ "$WATCHER" = "$first" ] || ! wait_until 3 not_alive "$first"; then
    fail "--enable --after 3s: the first watcher ($first) still runs beside $WATCHER"
else
    pass "--enable --after 3s replaced the watcher ($first by $WATCHER)"
fi
[ -n "$show" ] && ! wait_until 3 not_alive "$show" && fail "the first watcher's show ($show) still runs"
expect_status_line "running:   yes, process $WATCHER, after 3 seconds, watching MIT-SCREEN-SAVER (X11, $DISPLAY)"

# --- disabled: no entry, no watcher; then nothing to disable ---
second=$WATCHER
run --disable
if [ "$STATUS" -ne 0 ] ||
    [ "$OUT" != "ombrivel-idle: disabled: removed $ENTRY; ended the watcher (process $second)" ]; then
    fail "--disable: status $STATUS, said '$OUT' '$ERR'"
elif [ -e "$ENTRY" ]; then
    fail "--disable left the entry"
elif alive "$second"; then
    fail "--disable left the watcher ($second) running"
else
    pass "--disable removed the entry and ended the watcher"
fi
expect_status_line "enabled:   no"
expect_status_line "running:   no, not in this session"
run --disable
if [ "$STATUS" -ne 0 ] || [[ $OUT != "ombrivel-idle: nothing to disable"* ]] || [ -n "$ERR" ]; then
    fail "--disable again: status $STATUS, said '$OUT' '$ERR'"
else
    pass "--disable again: $OUT"
fi

# --- sway runs no autostart entries: the line for its config instead ---
export SWAYSOCK=/nonexistent
run --enable --after 2s
expect_enabled 2s 2
if [ -e "$ENTRY" ]; then
    fail "--enable in a sway session wrote $ENTRY"
elif ! grep -qxF "    exec $IDLE --after 2s" <<<"$OUT" && ! grep -qxF "    exec '$IDLE' --after 2s" <<<"$OUT"; then
    fail "--enable in a sway session does not say the line for sway's config:"$'\n'"$OUT"
else
    pass "--enable in a sway session: no entry, the line for ~/.config/sway/config"
fi
sway_watcher=$WATCHER
run --disable
if [ "$STATUS" -ne 0 ] ||
    [ "$(head -n 1 <<<"$OUT")" != "ombrivel-idle: disabled: ended the watcher (process $sway_watcher)" ] ||
    ! grep -qF "from ~/.config/sway/config" <<<"$OUT" || alive "$sway_watcher"; then
    fail "--disable in a sway session: status $STATUS, said '$OUT' '$ERR'"
else
    pass "--disable in a sway session ended the watcher"
fi
unset SWAYSOCK

# --- no folder for the entry: one line, status 1, nothing left ---
RUN_ENV=(-u HOME -u XDG_CONFIG_HOME)
run --enable --after 2s
RUN_ENV=()
[[ $ERR == *HOME* ]] || fail "without HOME: the error does not say so: '$ERR'"
expect_refused "--enable without HOME and XDG_CONFIG_HOME"

echo "not a folder" >"$WORK/config-file"
saved=$XDG_CONFIG_HOME
ENTRY=$WORK/config-file/autostart/ombrivel-idle.desktop
RUN_ENV=("XDG_CONFIG_HOME=$WORK/config-file")
run --enable --after 2s
RUN_ENV=()
[ "$(cat "$WORK/config-file")" = "not a folder" ] || fail "XDG_CONFIG_HOME's file changed"
expect_refused "--enable with XDG_CONFIG_HOME a file"
ENTRY=$saved/autostart/ombrivel-idle.desktop
[ -e "$ENTRY" ] && fail "an entry appeared in $saved"
# Each watcher gave the X server's screen saver back as it ended.
[ "$(screen_saver)" = "$users_saver" ] || fail "xset q at the end: $(screen_saver), not the user's $users_saver"
finish
