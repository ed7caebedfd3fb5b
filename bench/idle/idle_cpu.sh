#!/usr/bin/env bash
# CPU time the X11 program uses during a minute of show under Xvfb, against
# the goal of at most 0.5 s: between its ticks the process must sleep. The
# count starts 3 s after launch, once start-up (decoding the pictures) and
# the splash are over; start-up's own CPU time is printed beside it.
#
#   bench/idle/idle_cpu.sh [build/bin/ombrivel] [SECONDS] [ARGS...]
#
# ARGS go to the program (default /s); for the saver in a window of its
# own: bench/idle/idle_cpu.sh build/bin/ombrivel-saver 60 -window
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/ombrivel}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
args=("${@:-/s}")

exec 3< <(Xvfb -displayfd 4 -screen 0 1920x1080x24 -noreset -nolisten tcp 4>&1 2>/dev/null)
xvfb_pid=$!
read -r -t 10 display <&3
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
DISPLAY=":$display" "$program" "${args[@]}" &
pid=$!

cpu_ticks() {  # utime + stime, fields 14 and 15 of /proc/PID/stat
  local stat
  read -r -a stat < "/proc/$pid/stat"
  echo $((stat[13] + stat[14]))
}
sleep 3
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
kill "$pid"
wait "$pid" 2>/dev/null || true
hz=$(getconf CLK_TCK)
awk -v b="$before" -v a="$after" -v hz="$hz" -v s="$seconds" 'BEGIN {
  printf "idle: %.2f s of CPU over %d s of show (goal: at most 0.5 s); start-up and splash: %.2f s\n", (a - b) / hz, s, b / hz }'
