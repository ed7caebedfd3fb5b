#!/usr/bin/env bash
# What the idle watcher costs while it waits, and how soon the show comes
# once the idle time has run out:
#
#   idle     ombrivel-idle armed (--after 10m) for SECONDS (default 300)
#            with no input, in a headless sway (as the test user of
#            tests/wayland/session_common.sh) and under Xvfb (as root), each
#            with a private session bus at XDG_RUNTIME_DIR/bus: its peak
#            memory (VmHWM; goal within 10 MB), its CPU time over those
#            seconds (utime + stime from /proc/PID/stat, in ticks of
#            CLK_TCK; goal at most 0.01 s; /proc/PID/schedstat's
#            nanoseconds beside it), its voluntary context switches over
#            them, what /proc/PID/syscall says it is blocked in, then the
#            returns from poll `strace -c` sees in STRACE_SECONDS more
#            (default 60; the poll strace interrupts on attaching goes on
#            as restart_syscall): one poll asleep, no timer.
#   latency  in one headless sway, `ombrivel-idle --after Ns` against
#            `swayidle timeout N ombrivel`, RUNS times each (default 21),
#            alternating (each pair in the other order than the last): the
#            last input is an F13 typed by wtype at T0, the idle time N s
#            (default 2); grim screenshots, one after the other, until one
#            equals the scenario runner's splash; latency = the start of
#            that screenshot - (T0 + N): the splash came within one
#            screenshot's period of that (the period is printed too). Goal:
#            ombrivel-idle no slower than swayidle (medians). With perf,
#            each tool's own part beside it: from its wake-up on the idle
#            event to the exec of the show.
#
#   bench/idle/watcher.sh [--measure idle|latency|all] [--on sway|x11|both]
#       [--seconds SECONDS] [--strace STRACE_SECONDS] [--runs RUNS]
#       [--idle N] [BIN]                                        (as root)
#
# BIN holds ombrivel-idle, ombrivel and ombrivel-sim (default build/bin);
# swayidle, sway, grim, wtype, strace, Xvfb, dbus-daemon and perf (when
# there) come from PATH.
# The figures are printed, never judged: the exit status is 0 once every
# figure asked for was measured, 1 when one could not be (a session that
# did not start, a splash never seen), 2 for a wrong command line or a
# missing program. OMBRIVEL_TEST_USER names the session's user.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
measure=all
on=both
seconds=300
strace_seconds=60
runs=21
idle=2
bin=$root/build/bin

usage() {
    echo "usage: $0 [--measure idle|latency|all] [--on sway|x11|both] [--seconds S] [--strace S] [--runs R] [--idle N] [BIN]" >&2
    exit 2
}
while (($#)); do
    case $1 in
    --measure) [[ ${2:-} =~ ^(idle|latency|all)$ ]] || usage; measure=$2; shift 2 ;;
    --on) [[ ${2:-} =~ ^(sway|x11|both)$ ]] || usage; on=$2; shift 2 ;;
    --seconds) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage; seconds=$2; shift 2 ;;
    --strace) [[ ${2:-} =~ ^[0-9]+$ ]] || usage; strace_seconds=$2; shift 2 ;;
    --runs) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage; runs=$2; shift 2 ;;
    --idle) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage; idle=$2; shift 2 ;;
    -*) usage ;;
    *) bin=$(cd "$1" && pwd) || usage; shift ;;
    esac
done

[ "$(id -u)" -eq 0 ] || { echo "watcher: run as root (sway runs as a test user)" >&2; exit 2; }
for program in ombrivel-idle ombrivel ombrivel-sim; do
    [ -x "$bin/$program" ] || { echo "watcher: no $bin/$program (build it first)" >&2; exit 2; }
done
for tool in sway swaymsg swayidle grim wtype strace Xvfb dbus-daemon xwininfo; do
    command -v "$tool" >/dev/null || { echo "watcher: $tool is missing (tools/deps.sh installs it)" >&2; exit 2; }
done
# perf, when it is there, times the tools' own part of the latency.
use_perf=0
command -v perf >/dev/null && [[ $(perf list 2>/dev/null) == *sched:sched_process_exec* ]] && use_perf=1

# The end-to-end scripts' session, pictures and screenshots; this script's
# own cleanup replaces theirs, and ends a sway session only when it began
# one (a run --on x11 leaves the test user alone).
E2E_TOOLS="sway swaymsg swayidle grim wtype"
set -- "$bin/ombrivel" "$bin/ombrivel-sim" "$bin/wl_virtual_pointer"
. "$root/tests/wayland/e2e_common.sh"
. "$root/tests/x11/xvfb_session.sh"
STARTED=()  # processes of this script's own to end: the watchers, swayidle, the buses

bench_cleanup() {
    local pid
    for pid in "${STARTED[@]}"; do stop_process "$pid"; done
    [ -n "$WL_DIR" ] && wayland_cleanup
    stop_xvfb
    rm -rf "$WORK"
}
trap bench_cleanup EXIT

# Clocks, /proc's figures and their units.
ms_now() { echo $((${EPOCHREALTIME/[.,]/} / 1000)); }
hz=$(getconf CLK_TCK)
seconds_of() { awk -v t="$1" -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }'; }  # ticks
ms_of() { awk -v n="$1" -v d="$2" 'BEGIN { printf "%.*f", d, n / 1e6 }'; }  # nanoseconds
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
run_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
status_kb() { awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status"; }
rollup_kb() { awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/smaps_rollup"; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
spread() { sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }
# A list of numbers as "median M (LO-HI)".
summary() {
    local values
    values=$(printf '%s\n' "$@")
    echo "median $(median <<<"$values") ($(spread <<<"$values"))"
}

# Runs CMD and waits for it in a way a signal interrupts: the EXIT trap
# then runs at once (and ends CMD), not once CMD is over.
in_background() {
    "$@" 2>/dev/null &
    STARTED+=("$!")
    wait "$!"
}

# True once the watcher's record, written when it has armed, is in DIR.
watcher_armed() {
    local file
    for file in "$1"/ombrivel-idle-*.lock; do
        [ -s "$file" ] && return 0
    done
    return 1
}

# start_bus WHO RUNTIME: a session bus at RUNTIME/bus, the session user's
# when WHO is "user", root's otherwise; its pid joins STARTED.
start_bus() {
    local who=$1 runtime=$2
    if [ "$who" = user ]; then
        as_user_bg "$WORK/bus-$who.log" dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus"
        STARTED+=("$WL_BG_PID")
    else
        dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus" >"$WORK/bus-$who.log" 2>&1 &
        STARTED+=("$!")
    fi
    wait_until 5 test -S "$runtime/bus" || {
        echo "watcher: the session bus did not start: $(cat "$WORK/bus-$who.log")" >&2
        return 1
    }
}

# --- idle: the watcher armed, with no input ---

# What PID is blocked in, from /proc/PID/syscall: "in poll on 3
# descriptors, timeout -1 (none)".
blocked_in() {
    local -a call
    read -r -a call <"/proc/$1/syscall"
    case ${call[0]} in
    7) echo "in poll on $((call[2])) descriptors, timeout $(timeout_ms "${call[3]}")" ;;
    271) echo "in ppoll on $((call[2])) descriptors, timeout $([ "${call[3]}" = 0x0 ] && echo "-1 (none)" || echo "a timespec at ${call[3]}")" ;;
    *) echo "in system call ${call[*]}" ;;
    esac
}
# poll's timeout argument (an int) in ms; -1 is none.
timeout_ms() {
    local value=$((${1} & 0xffffffff))
    ((value >= 0x80000000)) && value=$((value - 0x100000000))
    ((value < 0)) && echo "$value (none)" || echo "$value ms"
}

# armed_figures WHERE PID: the watcher's figures over $seconds armed, then
# its returns from poll in $strace_seconds more; printed, a line each.
armed_figures() {
    local where=$1 pid=$2
    local ticks0 ns0 switches0 ticks1 ns1 switches1 peak rss
    sleep 1  # start-up is over: the first answers of the compositor and the bus
    ticks0=$(cpu_ticks "$pid") ns0=$(run_ns "$pid") switches0=$(status_kb "$pid" voluntary_ctxt_switches)
    in_background sleep "$seconds"
    not_alive "$pid" && { echo "watcher: ombrivel-idle ended while armed in $where" >&2; return 1; }
    ticks1=$(cpu_ticks "$pid") ns1=$(run_ns "$pid") switches1=$(status_kb "$pid" voluntary_ctxt_switches)
    peak=$(status_kb "$pid" VmHWM) rss=$(status_kb "$pid" VmRSS)
    echo "$where: peak memory (VmHWM) $(mb "$peak") MB, resident now $(mb "$rss") MB, of which" \
        "$(mb "$(rollup_kb "$pid" Private_Dirty)") MB its own written pages and $(mb "$(rollup_kb "$pid" Shared_Clean)") MB" \
        "pages of files shared with other processes (smaps_rollup) (goal: within 10 MB)"
    echo "$where: CPU time over $seconds s armed: $(seconds_of "$((ticks1 - ticks0))") s ($((ticks1 - ticks0)) ticks" \
        "of 1/$hz s; schedstat $(ms_of "$((ns1 - ns0))" 3) ms; goal: at most 0.01 s);" \
        "start-up before that: $(seconds_of "$ticks0") s ($(ms_of "$ns0" 1) ms)"
    echo "$where: voluntary context switches over those $seconds s: $((switches1 - switches0)) (since its start: $switches1)"
    echo "$where: now $(blocked_in "$pid")"
    ((strace_seconds > 0)) || return 0
    # strace prints its count when SIGINT ends it.
    in_background timeout -s INT "$strace_seconds" strace -f -c -e trace=poll,ppoll,restart_syscall -o "$WORK/strace-$where.txt" -p "$pid"
    not_alive "$pid" && { echo "watcher: ombrivel-idle ended under strace in $where" >&2; return 1; }
    local calls
    calls=$(awk '$NF ~ /^(p?poll|restart_syscall)$/ { printf "%s%s %s", sep, $4, $NF; sep = ", " }' "$WORK/strace-$where.txt")
    echo "$where: returns from poll seen by strace -f -c over $strace_seconds s: ${calls:-none}"
}

# The watcher armed in a headless sway, as the session's user.
idle_in_sway() {
    start_sway 1280x720 1 || return 1
    start_bus user "$WL_RUNTIME_DIR" || return 1
    as_user_bg "$WORK/idle-sway.log" env DBUS_SESSION_BUS_ADDRESS="unix:path=$WL_RUNTIME_DIR/bus" \
        "$bin/ombrivel-idle" --after 10m
    local pid=$WL_BG_PID
    STARTED+=("$pid")
    wait_until 10 watcher_armed "$WL_RUNTIME_DIR" || {
        echo "watcher: ombrivel-idle did not arm in sway: $(tail -n 3 "$WORK/idle-sway.log")" >&2
        return 1
    }
    armed_figures sway "$pid" || return 1
    stop_sway
}

# The watcher armed under Xvfb, as root.
idle_in_x11() {
    local runtime=$WORK/x11-runtime home=$WORK/x11-home
    install -d -m 700 "$runtime" "$home"
    start_xvfb 1280x720 || return 1
    start_bus root "$runtime" || return 1
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" LANG=C.UTF-8 DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" "$bin/ombrivel-idle" --after 10m >"$WORK/idle-x11.log" 2>&1 &
    local pid=$!
    STARTED+=("$pid")
    wait_until 10 watcher_armed "$runtime" || {
        echo "watcher: ombrivel-idle did not arm under Xvfb: $(tail -n 3 "$WORK/idle-x11.log")" >&2
        return 1
    }
    armed_figures x11 "$pid" || return 1
    stop_xvfb
}

# --- latency: the end of the idle time to the splash ---

show_pid() { pgrep -u "$WL_USER" -x ombrivel; }
no_show() { ! pgrep -u "$WL_USER" -x ombrivel >/dev/null; }
screen_not_splash() { screenshot_ppm "$WORK/after.ppm" && ! cmp -s "$WORK/after.ppm" "$splash"; }

# reaction_us TRACE PID: from the wake-up of PID (a tool) on its idle
# event to the exec of the show, in microseconds, from perf's TRACE: PID's
# first return from a system call after its longest sleep before the exec
# (the key's wake-up comes 2 s before).
reaction_us() {
    perf script -i "$1" -F pid,time,event,trace 2>/dev/null | awk -v tool="$2" -v show="filename=$bin/ombrivel" '
        { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+\.[0-9]+:$/) { t = substr($i, 1, length($i) - 1) + 0; break } }
        /sched_process_exec/ && index($0, show " ") && n && !exec { exec = t; exit }
        $1 == tool && /sys_exit/ { if (n && t - last > gap) { gap = t - last; wake = t } if (!n) wake = t; last = t; n++ }
        END { if (exec && wake) printf "%d\n", (exec - wake) * 1e6 }'
}

# one_run TOOL: one show started by TOOL (ombrivel-idle or swayidle); adds
# to LATENCY_TOOL (ms), REACTION_TOOL (us, with perf), PERIODS (between
# screenshots) and TYPED (wtype's run).
one_run() {
    local tool=$1 pid started t0 shot=$WORK/shot.ppm t prev='' caught='' tracer=''
    local trace=$WORK/$tool.perf
    if [ "$tool" = ombrivel-idle ]; then
        as_user_bg "$WORK/$tool.log" env DBUS_SESSION_BUS_ADDRESS="$bus" "$bin/ombrivel-idle" --after "${idle}s"
        pid=$WL_BG_PID
        wait_until 10 watcher_armed "$WL_RUNTIME_DIR" || {
            echo "watcher: ombrivel-idle did not arm: $(tail -n 3 "$WORK/$tool.log")" >&2
            return 1
        }
    else
        as_user_bg "$WORK/$tool.log" env DBUS_SESSION_BUS_ADDRESS="$bus" swayidle timeout "$idle" "$bin/ombrivel"
        pid=$WL_BG_PID
    fi
    STARTED+=("$pid")
    if ((use_perf)); then
        # The tool's system calls and every exec, on all processors: events
        # that follow the tool into its children would cost each fork a
        # millisecond of copying them.
        rm -f "$trace"
        perf record -q -a -k monotonic -e raw_syscalls:sys_exit --filter "common_pid == $pid" \
            -e sched:sched_process_exec -o "$trace" 2>"$WORK/perf.err" &
        tracer=$!
        STARTED+=("$tracer")
        wait_until 5 test -s "$trace" || { echo "watcher: perf did not start: $(cat "$WORK/perf.err")" >&2; return 1; }
    fi
    sleep 0.5  # either tool has asked for its idle time by now
    started=$(ms_now)
    key -k F13 || { echo "watcher: wtype did not type" >&2; return 1; }
    t0=$(ms_now)
    TYPED+=($((t0 - started)))
    # Nothing can show before the idle time is over.
    sleep "$(awk -v s=$((t0 + idle * 1000 - 300 - $(ms_now))) 'BEGIN { printf "%.3f", (s > 0 ? s : 0) / 1000 }')"
    while :; do
        t=$(ms_now)
        [ -n "$prev" ] && PERIODS+=($((t - prev)))
        prev=$t
        if screenshot_ppm "$shot"; then
            cmp -s "$shot" "$splash" && { caught=$t; break; }
            cmp -s "$shot" "$image8" && break  # the splash came and went between two shots
        fi
        ((t < t0 + (idle + 10) * 1000)) || break
    done
    local show
    show=$(show_pid | head -n 1)
    if [ -z "$caught" ] || [ -z "$show" ]; then
        echo "watcher: no screenshot showed the splash started by $tool ($(tail -n 2 "$WORK/$tool.log"))" >&2
        return 1
    fi
    eval "LATENCY_${tool//-/_}+=($((caught - t0 - idle * 1000)))"
    if [ -n "$tracer" ]; then
        kill -INT "$tracer"
        wait "$tracer"
        local reaction
        reaction=$(reaction_us "$trace" "$pid")
        [ -n "$reaction" ] || { echo "watcher: perf saw no exec of the show started by $tool" >&2; return 1; }
        eval "REACTION_${tool//-/_}+=($reaction)"
    fi
    # Ending ombrivel-idle ends its show; swayidle leaves its command running.
    stop_process "$pid"
    [ "$tool" = swayidle ] && kill "$show" 2>/dev/null
    wait_until 5 no_show || { echo "watcher: the show started by $tool did not end" >&2; return 1; }
    wait_until 5 screen_not_splash || { echo "watcher: the splash stayed on the screen" >&2; return 1; }
}

# Both tools, alternating, in one sway; the figures of all runs.
latency_in_sway() {
    draw_expected 1280x720
    splash=$EXPECTED/splash-$SCREEN.ppm
    image8=$EXPECTED/image8-$SCREEN.ppm
    start_sway 1280x720 1 || return 1
    start_bus user "$WL_RUNTIME_DIR" || return 1
    bus=unix:path=$WL_RUNTIME_DIR/bus
    LATENCY_ombrivel_idle=() LATENCY_swayidle=() REACTION_ombrivel_idle=() REACTION_swayidle=() PERIODS=() TYPED=()
    local i
    for ((i = 1; i <= runs; i++)); do
        local -a order=(ombrivel-idle swayidle)
        ((i % 2)) || order=(swayidle ombrivel-idle)
        one_run "${order[0]}" || return 1
        one_run "${order[1]}" || return 1
        echo "run $i (${order[0]} first): ombrivel-idle ${LATENCY_ombrivel_idle[-1]} ms, swayidle ${LATENCY_swayidle[-1]} ms" \
            "${REACTION_swayidle[*]:+(idle event to the exec of the show: ${REACTION_ombrivel_idle[-1]} us, ${REACTION_swayidle[-1]} us)}"
    done
    echo "idle time to the splash on the screen, $runs runs each, idle time $idle s:"
    echo "  ombrivel-idle: $(summary "${LATENCY_ombrivel_idle[@]}") ms"
    echo "  swayidle:      $(summary "${LATENCY_swayidle[@]}") ms"
    echo "  (goal: ombrivel-idle's median no more than swayidle's)"
    if ((use_perf)); then
        echo "from the tool's wake-up on the idle event to the exec of the show (perf):"
        echo "  ombrivel-idle: $(summary "${REACTION_ombrivel_idle[@]}") us"
        echo "  swayidle:      $(summary "${REACTION_swayidle[@]}") us"
    fi
    echo "screenshots one every $(summary "${PERIODS[@]}") ms (grim, 1280 x 720); wtype's run (T0 is its end): $(summary "${TYPED[@]}") ms"
    stop_sway
}

echo "on $(nproc) cores, $(uname -r); $bin"
status=0
if [ "$measure" != latency ]; then
    if [ "$on" != x11 ]; then idle_in_sway || status=1; fi
    if [ "$on" != sway ]; then idle_in_x11 || status=1; fi
fi
if [ "$measure" != idle ]; then
    latency_in_sway || status=1
fi
exit "$status"
