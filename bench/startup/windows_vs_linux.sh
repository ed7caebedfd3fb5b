#!/usr/bin/env bash
# The Windows build's start-up decode against the Linux build's, on this
# machine: decode_slides (the eight slides as the layout loader decodes
# them, all cores, timed inside the process) of the x86-64 Windows build
# under Wine and of the Linux build, alternating, one pair after another;
# the figure is the median of the pairs' ratios. Goal: at most 1.2.
#
#   bench/startup/windows_vs_linux.sh [PAIRS]     (default 9; needs tools/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
pairs=${1:-9}
linux=$root/build/bin/decode_slides
windows=$root/build/bin/win-x86_64/decode_slides.exe
[ -x "$linux" ] && [ -f "$windows" ] || { echo "build first: bash tools/build.sh" >&2; exit 1; }
loader=$(command -v wine64 || true)
[ -n "$loader" ] || loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=wine

export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix} WINEDEBUG=-all
wineserver -p 60 </dev/null >/dev/null 2>&1 &  # kept up between runs, so no run pays for its start
"$loader" "$windows" >/dev/null  # warm: the Wine server and its services

ratios=()
for i in $(seq 1 "$pairs"); do
  w=$("$loader" "$windows" | tr -d '\r')
  l=$("$linux")
  ratio=$(awk -v w="$w" -v l="$l" 'BEGIN { printf "%.3f", w / l }')
  ratios+=("$ratio")
  printf 'pair %d: Windows %s ms, Linux %s ms, ratio %s\n' "$i" "$w" "$l" "$ratio"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END {
  printf "median ratio of %d pairs: %.2f (from %.2f to %.2f; goal <= 1.2)\n", NR, r[int((NR + 1) / 2)], r[1], r[NR] }'
wineserver -k 2>/dev/null || true
