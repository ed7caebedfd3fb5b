#!/usr/bin/env bash
# The program on the same 1920 x 1080 device pixels in KWin, two ways:
# a 1280 x 720 logical output at scale 1.5 (the show drawn at 144 dpi),
# and a 1920 x 1080 output at scale 1 (96 dpi); with OMBRIVEL_BEFORE set,
# that program (an earlier build) too. RUNS runs of each, alternating, each
# in a fresh KWin session (one scale per session) run as the test user
# (tests/kwin/kwin_session.sh):
#
#   frame    from the program's first request to the compositor until its
#            first frame goes up on one of its windows (the splash), read
#            from its own Wayland trace (WAYLAND_DEBUG=1, timestamps in
#            milliseconds): the start-up's work, decode and the first
#            frames drawn, without the screenshots' slowness
#   exact    from the launch until a screenshot equals the scenario
#            runner's splash for that screen and density, pixel for pixel
#            ("-" when none did). KWin's screenshots of this size take a
#            third of a second or more, which is this column's resolution
#   memory   the program's peak resident size (VmHWM), MEMORY_AT seconds
#            after the launch (default 11: through the slide change at 10)
#
# Medians, in a table.
#
#   bench/wayland/kwin_scale.sh [RUNS [MEMORY_AT]]     (as root; RUNS defaults to 5)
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
    echo "kwin_scale: run as root (KWin runs as a test user)" >&2
    exit 2
}
programs=("now:$OMBRIVEL")
[ -n "${OMBRIVEL_BEFORE:-}" ] && programs+=("before:$OMBRIVEL_BEFORE")
for program in "$OMBRIVEL" "${OMBRIVEL_BEFORE:-$OMBRIVEL}" "$OMBRIVEL_SIM" "$KWIN_SCREENSHOT"; do
    [ -x "$program" ] || {
        echo "kwin_scale: $program is missing: build it first (tools/build.sh)" >&2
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
    printf 'wait 500\nsnapshot %s\n' "$work/splash-$name.png" |
        "$OMBRIVEL_SIM" --screen "$size" --dpi "$dpi" --script - >/dev/null || exit 1
    /usr/bin/convert "$work/splash-$name.png" "$work/splash-$name.ppm" || exit 1
done

now_ms() { echo $(($(date +%s%N) / 1000000)); }
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
median() {
    sort -n | awk 'NF { a[++n] = $1 } END { if (!n) print "-"; else print (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }'
}
list() { tr ' ' '\n' <<<"$1"; }  # a list of words, one a line

# The trace's milliseconds from its first line to the first buffer attached
# to a surface other than the first one made (the stage's): the splash.
first_frame_ms() {
    awk 'match($0, /^\[ *[0-9]+\.[0-9]+\]/) {
             t = substr($0, RSTART + 1, RLENGTH - 2) + 0
             if (start == "") start = t
         }
         /wl_compositor@[0-9]+\.create_surface/ && stage == "" { match($0, /wl_surface@[0-9]+/); stage = substr($0, RSTART, RLENGTH) }
         /-> wl_surface@[0-9]+\.attach\(wl_buffer/ {
             match($0, /wl_surface@[0-9]+/)
             if (substr($0, RSTART, RLENGTH) != stage) { printf "%d\n", t - start; exit }
         }' "$1"
}

# one_run PROGRAM SETTING: one KWin session, one launch; sets RESULT to
# "FRAME_MS EXACT_MS PEAK_KB" (- for what never came).
one_run() {
    local program=$1 name=$2 width height scale
    IFS=: read -r _ width height scale _ _ <<<"$(printf '%s\n' "${settings[@]}" | grep "^$name:")"
    start_kwin "$width" "$height" "$scale" || return 1
    local splash=$work/splash-$name.ppm shot=$work/shot.ppm exact=- start pid
    start=$(now_ms)
    as_user_bg "$work/program.log" env WAYLAND_DEBUG=1 "$program"
    pid=$WL_BG_PID
    while (($(now_ms) - start < 5000)); do
        kwin_screenshot_ppm "$shot" 2>/dev/null || continue
        if cmp -s "$shot" "$splash"; then
            exact=$(($(now_ms) - start))
            break
        fi
    done
    sleep "$(awk -v t="$memory_at" -v e="$(($(now_ms) - start))" 'BEGIN { s = t - e / 1000; print (s > 0 ? s : 0) }')"
    local peak frame
    peak=$(hwm_kb "$pid")
    stop_process "$pid"
    stop_kwin
    frame=$(first_frame_ms "$work/program.log")
    RESULT="${frame:--} $exact ${peak:--}"
}

declare -A frames exacts peaks
for ((i = 1; i <= runs; i++)); do
    for entry in "${programs[@]}"; do
        which=${entry%%:*}
        for setting in "${settings[@]}"; do
            name=${setting%%:*}
            one_run "${entry#*:}" "$name" || exit 1
            read -r frame exact peak <<<"$RESULT"
            echo "run $i, $which, scale $name: first frame $frame ms, exact $exact ms, peak $peak kB"
            key=$which:$name
            [ "$frame" != - ] && frames[$key]+="$frame "
            [ "$exact" != - ] && exacts[$key]+="$exact "
            [ "$peak" != - ] && peaks[$key]+="$peak "
        done
    done
done

echo
printf '%-42s %10s %10s %10s\n' "1920x1080 device pixels" "frame ms" "exact ms" "peak MB"
for entry in "${programs[@]}"; do
    which=${entry%%:*}
    for setting in "${settings[@]}"; do
        IFS=: read -r name width height scale size dpi <<<"$setting"
        key=$which:$name
        peak_kb=$(list "${peaks[$key]:-}" | median)
        printf '%-42s %10s %10s %10s\n' "$which: KWin ${width}x${height} at $scale ($dpi dpi)" \
            "$(list "${frames[$key]:-}" | median)" "$(list "${exacts[$key]:-}" | median)" \
            "$(awk -v k="$peak_kb" 'BEGIN { if (k == "-") print k; else printf "%.1f", k / 1024 }')"
    done
done
echo "medians of $runs runs each; exact: - when no screenshot equalled the splash; peak memory (VmHWM) ${memory_at} s after the launch"
