#!/usr/bin/env bash
# The program on the same 1920 x 1080 device pixels in KWin, two ways:
# a 1280 x 720 logical output at scale 1.5 (the show drawn at 144 dpi),
# and a 1920 x 1080 output at scale 1 (96 dpi). RUNS runs of each,
# alternating, each in a fresh KWin session (one scale per session) run as
# the test user (tests/kwin/kwin_session.sh):
#
#   launch   from starting the program until a screenshot equals the
#            scenario runner's splash for that screen and density, pixel for
#            pixel ("exact"), and until one first has the splash's top-left
#            pixel ("white"), which a splash drawn at the wrong size has
#            too. KWin's screenshots of this size take a third of a second
#            or more (polled back to back: a time is when the matching one
#            came back); their median time is printed, the resolution.
#   memory   the program's peak resident size (VmHWM), MEMORY_AT seconds
#            after the launch (default 11: through the slide change at 10)
#
# Medians of each, in a table; a setting whose splash no screenshot
# matched has "-" and says so.
#
#   kwin_scale_bench.sh [RUNS [MEMORY_AT]]     (as root; RUNS defaults to 5)
#
# The programs come from build/bin (tools/build.sh), or from OMBRIVEL,
# OMBRIVEL_SIM and KWIN_SCREENSHOT when set.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
memory_at=${2:-11}
bin=$root/build/bin
OMBRIVEL=${OMBRIVEL:-$bin/ombrivel}
OMBRIVEL_SIM=${OMBRIVEL_SIM:-$bin/ombrivel-sim}
KWIN_SCREENSHOT=${KWIN_SCREENSHOT:-$bin/kwin_screenshot}
. "$root/tests/kwin/kwin_session.sh"

[ "$(id -u)" -eq 0 ] || {
    echo "kwin_scale_bench: run as root (KWin runs as a test user)" >&2
    exit 2
}
for program in "$OMBRIVEL" "$OMBRIVEL_SIM" "$KWIN_SCREENSHOT"; do
    [ -x "$program" ] || {
        echo "kwin_scale_bench: $program is missing: build it first (tools/build.sh)" >&2
        exit 2
    }
done

work=$(mktemp -d)
chmod 755 "$work"
trap 'stop_kwin; rm -rf "$work"' EXIT

# The settings: name, KWin's logical size and scale, the device screen and dpi.
settings=("1.5:1280:720:1.5:1920x1080:144" "1:1920:1080:1:1920x1080:96")
for setting in "${settings[@]}"; do
    IFS=: read -r name _ _ _ size dpi <<<"$setting"
    printf 'wait 500\nsnapshot %s\nwait 4500\nsnapshot %s\n' "$work/splash-$name.png" "$work/image8-$name.png" |
        "$OMBRIVEL_SIM" --screen "$size" --dpi "$dpi" --script - >/dev/null || exit 1
    /usr/bin/convert "$work/splash-$name.png" "$work/splash-$name.ppm" &&
        /usr/bin/convert "$work/image8-$name.png" "$work/image8-$name.ppm" || exit 1
done

now_ms() { echo $(($(date +%s%N) / 1000000)); }
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
median() {
    sort -n | awk 'NF { a[++n] = $1 } END { if (!n) print "-"; else print (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }'
}
list() { tr ' ' '\n' <<<"$1"; }  # a list of words, one a line
first_pixel() { tail -c +$(($(head -n 3 "$1" | wc -c) + 1)) "$1" | head -c 3 | od -An -tx1 | tr -d ' \n'; }

# one_run NAME: one KWin session, one launch; sets RESULT to
# "WHITE_MS EXACT_MS PEAK_KB SHOT_MS" (- for what never came).
one_run() {
    local name=$1 width height scale
    IFS=: read -r _ width height scale _ _ <<<"$(printf '%s\n' "${settings[@]}" | grep "^$name:")"
    start_kwin "$width" "$height" "$scale" || return 1
    local splash=$work/splash-$name.ppm shot=$work/shot.ppm white_pixel slide_pixel pixel
    white_pixel=$(first_pixel "$splash")
    slide_pixel=$(first_pixel "$work/image8-$name.ppm")
    local white=- exact=- shots=() start before after pid
    start=$(now_ms)
    as_user_bg "$work/program.log" "$OMBRIVEL"
    pid=$WL_BG_PID
    while (($(now_ms) - start < 10000)); do
        before=$(now_ms)
        kwin_screenshot_ppm "$shot" 2>/dev/null || continue
        after=$(now_ms)
        shots+=($((after - before)))
        pixel=$(first_pixel "$shot")
        [ "$white" = - ] && [ "$pixel" = "$white_pixel" ] && white=$((after - start))
        if cmp -s "$shot" "$splash"; then
            exact=$((after - start))
            break
        fi
        [ "$pixel" = "$slide_pixel" ] && break  # the splash is over
    done
    sleep "$(awk -v t="$memory_at" -v e="$(($(now_ms) - start))" 'BEGIN { s = t - e / 1000; print (s > 0 ? s : 0) }')"
    local peak
    peak=$(hwm_kb "$pid")
    stop_process "$pid"
    stop_kwin
    RESULT="$white $exact ${peak:--} $(printf '%s\n' "${shots[@]}" | median)"
}

declare -A whites exacts peaks shot_times misses
for ((i = 1; i <= runs; i++)); do
    for setting in "${settings[@]}"; do
        name=${setting%%:*}
        one_run "$name" || exit 1
        read -r white exact peak shot <<<"$RESULT"
        echo "run $i, scale $name: white $white ms, exact $exact ms, peak $peak kB (screenshots: median $shot ms)"
        [ "$white" != - ] && whites[$name]+="$white "
        [ "$exact" != - ] && exacts[$name]+="$exact " || misses[$name]=$((${misses[$name]:-0} + 1))
        [ "$peak" != - ] && peaks[$name]+="$peak "
        [ "$shot" != - ] && shot_times[$name]+="$shot "
    done
done

echo
printf '%-32s %10s %10s %10s %14s\n' "1920x1080 device pixels" "white ms" "exact ms" "peak MB" "screenshot ms"
for setting in "${settings[@]}"; do
    IFS=: read -r name width height scale size dpi <<<"$setting"
    peak_kb=$(list "${peaks[$name]:-}" | median)
    printf '%-32s %10s %10s %10s %14s\n' "KWin ${width}x${height} at $scale ($dpi dpi)" \
        "$(list "${whites[$name]:-}" | median)" "$(list "${exacts[$name]:-}" | median)" \
        "$(awk -v k="$peak_kb" 'BEGIN { if (k == "-") print k; else printf "%.1f", k / 1024 }')" \
        "$(list "${shot_times[$name]:-}" | median)"
    [ -n "${misses[$name]:-}" ] && echo "  at scale $scale no screenshot equalled the splash in ${misses[$name]} of $runs runs"
done
echo "medians of $runs runs each; peak memory (VmHWM) ${memory_at} s after the launch"
