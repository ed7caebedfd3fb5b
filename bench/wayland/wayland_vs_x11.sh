#!/usr/bin/env bash
# The same program on Wayland (headless sway) and on X11 (Xvfb), on a
# 1920 x 1080 screen each, both run as the same ordinary user:
#
#   launch   from starting `ombrivel /s` until the screen shows the splash
#            pixel for pixel (wl_screen_wait / x11_screen_wait, polling
#            every 10-20 ms), PAIRS times alternating X11 then Wayland; the
#            median of the pairs' Wayland / X11 ratios (goal: at most 1.1)
#   idle     processor time of the Wayland show over 60 s, counted from 3 s
#            after launch (goal: at most 0.1 s), the X11 show's beside it
#   memory   peak resident size (VmHWM) of each after 12 s, through a slide
#            change (goal: Wayland within 1.1 times X11)
#
#   bench/wayland/wayland_vs_x11.sh [PAIRS] [IDLE_SECONDS]     (as root; builds in build/)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
pairs=${1:-9}
idle_seconds=${2:-60}
bin=$root/build/bin
. "$root/tests/wayland/sway_session.sh"
. "$root/tests/x11/xvfb_session.sh"
trap 'stop_xvfb; wayland_cleanup' EXIT

[ "$(id -u)" -eq 0 ] || { echo "wayland_vs_x11: run as root (sway runs as a test user)" >&2; exit 2; }
for program in ombrivel ombrivel-sim wl_screen_wait x11_screen_wait; do
    [ -x "$bin/$program" ] || { echo "wayland_vs_x11: build $program first (tools/build.sh)" >&2; exit 2; }
done

work=$(mktemp -d)
chmod 755 "$work"
printf 'wait 500\nsnapshot %s\n' "$work/splash.png" | "$bin/ombrivel-sim" --screen 1920x1080 --script - >/dev/null
chmod 644 "$work/splash.png"

start_xvfb 1920x1080 || exit 1
xhost "+SI:localuser:$WL_USER" >/dev/null
x11_display=$DISPLAY
start_sway 1920x1080 1 || exit 1

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# launch_ms SYSTEM: milliseconds from launch to the splash on the screen.
launch_ms() {
    local system=$1 start status
    start=$(now_ms)
    if [ "$system" = x11 ]; then
        as_user_bg "$work/x11.log" env DISPLAY="$x11_display" OMBRIVEL_BACKEND=x11 "$bin/ombrivel" /s
        echo "$WL_BG_PID" >"$work/pid"
        DISPLAY=$x11_display "$bin/x11_screen_wait" "$work/splash.png" 10000 >/dev/null 2>&1
        status=$?
    else
        as_user_bg "$work/wayland.log" "$bin/ombrivel" /s
        echo "$WL_BG_PID" >"$work/pid"
        as_user "$bin/wl_screen_wait" "$work/splash.png" 10000 >/dev/null 2>&1
        status=$?
    fi
    local end
    end=$(now_ms)
    kill -TERM "$(cat "$work/pid")" 2>/dev/null
    wait_until 5 not_alive "$(cat "$work/pid")"
    ((status == 0)) || { echo "wayland_vs_x11: the $system splash never showed" >&2; return 1; }
    echo $((end - start))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

x11_times=() wayland_times=() ratios=()
for ((i = 1; i <= pairs; i++)); do
    x=$(launch_ms x11) || exit 1
    w=$(launch_ms wayland) || exit 1
    x11_times+=("$x")
    wayland_times+=("$w")
    ratios+=("$(awk -v w="$w" -v x="$x" 'BEGIN { printf "%.3f", w / x }')")
    echo "pair $i: x11 $x ms, wayland $w ms"
done
echo "launch to the splash: x11 median $(printf '%s\n' "${x11_times[@]}" | median) ms," \
    "wayland median $(printf '%s\n' "${wayland_times[@]}" | median) ms;" \
    "median ratio wayland / x11 $(printf '%s\n' "${ratios[@]}" | median)" \
    "(pairs $(printf '%s\n' "${ratios[@]}" | sort -n | head -1)-$(printf '%s\n' "${ratios[@]}" | sort -n | tail -1); goal <= 1.1)"

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# idle_and_memory SYSTEM: "CPU_SECONDS PEAK_KB" of one run of the show.
idle_and_memory() {
    local system=$1 pid before after peak
    if [ "$system" = x11 ]; then
        as_user_bg "$work/x11.log" env DISPLAY="$x11_display" OMBRIVEL_BACKEND=x11 "$bin/ombrivel" /s
    else
        as_user_bg "$work/wayland.log" "$bin/ombrivel" /s
    fi
    pid=$WL_BG_PID
    sleep 3
    before=$(ticks "$pid")
    sleep 9
    peak=$(hwm_kb "$pid")
    sleep $((idle_seconds - 9))
    after=$(ticks "$pid")
    kill -TERM "$pid"
    wait_until 5 not_alive "$pid"
    awk -v b="$before" -v a="$after" -v hz="$(getconf CLK_TCK)" -v p="$peak" 'BEGIN { printf "%.2f %d\n", (a - b) / hz, p }'
}

read -r x11_cpu x11_peak < <(idle_and_memory x11)
read -r wayland_cpu wayland_peak < <(idle_and_memory wayland)
echo "idle over $idle_seconds s of show: wayland $wayland_cpu s of CPU (goal <= 0.1 s), x11 $x11_cpu s"
echo "peak memory at 1920 x 1080: wayland $((wayland_peak / 1024)) MB, x11 $((x11_peak / 1024)) MB:" \
    "$(awk -v w="$wayland_peak" -v x="$x11_peak" 'BEGIN { printf "%.3f", w / x }')x (goal <= 1.1)"
rm -rf "$work"
