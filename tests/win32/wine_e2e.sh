#!/usr/bin/env bash
# The Windows program end to end under Wine and Xvfb, one scenario a run:
#
#   wine_e2e.sh BUILD SCENARIO
#
# BUILD is x86_64 (the fast one, run natively) or i686 (the product,
# Ombrivel.scr as users get it, run by 32-bit Wine under emulation).
# Scenarios: backend, show, keys, tab, pointer, preview, bad-hosts,
# start-maximized, start-minimized, decode.
# The ctest registration passes (as environment):
#   OMBRIVEL_WIN_BUILD     the Windows build folder of BUILD (skip when it is not configured)
#   OMBRIVEL_WIN_BIN       where its programs are (Ombrivel.scr, pngdump.exe, test programs)
#   OMBRIVEL_WIN64_BIN     the x86-64 build's programs (the test helpers run from there)
#   OMBRIVEL_WINEPREFIX    the Wine prefix to use (made on first use)
#   OMBRIVEL_SIM           the native ombrivel-sim, which draws the expected screens
#   OMBRIVEL_SCREEN_WAIT   the native x11_screen_wait
#   OMBRIVEL_POINTER_SHAPE the native x11_pointer_shape
#   OMBRIVEL_PNGDUMP       the native pngdump, the reference for the decode scenario
#   OMBRIVEL_WORK          a folder for screenshots and expected pictures
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$here/../../tools" && pwd)
source "$here/wine_session.sh"

build=${1:-}
scenario=${2:-}
[ -f "${OMBRIVEL_WIN_BUILD:?}/CMakeCache.txt" ] || skip "the $build Windows build ($OMBRIVEL_WIN_BUILD) is not configured; tools/build.sh makes it"
saver="${OMBRIVEL_WIN_BIN:?}/Ombrivel.scr"
helpers=${OMBRIVEL_WIN64_BIN:?}
[ -f "$saver" ] || fail "$saver is missing: build the $build Windows build"
require_tools Xvfb wine wineserver wineboot xdotool import convert
use_build "$build"
screen_wait=${OMBRIVEL_SCREEN_WAIT:?}
work="${OMBRIVEL_WORK:?}/$build-$scenario"
rm -rf "$work"; mkdir -p "$work"

readonly screen=1280x1024 rest_x=300 rest_y=200

# The screens the show must give, drawn by the same program on the headless
# backend with the same screen and pointer: the splash at 0.5 s, the first
# slide (Image8) at 2 s.
draw_expected_show() {
  printf 'wait 500\nsnapshot %s\nwait 1500\nsnapshot %s\n' "$work/expected-splash.png" "$work/expected-slide8.png" |
    "${OMBRIVEL_SIM:?}" --screen "$screen" --pointer "$rest_x,$rest_y" --script - >/dev/null
}

prepare_show() {
  draw_expected_show
  start_display "$screen"
  start_wine "${OMBRIVEL_WINEPREFIX:?}"
}

run_show() {
  xdotool mousemove "$rest_x" "$rest_y"
  start_saver /s
}

scenario_backend() {
  local test_program="$OMBRIVEL_WIN_BIN/win32_backend_test.exe"
  [ -f "$test_program" ] || fail "$test_program is missing"
  start_display 1024x768
  start_wine "$OMBRIVEL_WINEPREFIX"
  OMBRIVEL_TEST_SCREEN=1024x768 timeout 120 "$wine_loader" "$test_program" || fail "the backend tests failed"
}

# The splash, with the pointer that rests under it hidden from the start,
# then Image8 stretched over the screen; a key ends the show with status 0.
scenario_show() {
  prepare_show
  # A small program of the same build first, so that the Wine server and
  # its services are up and the time to the splash is the saver's own.
  run_wine "$OMBRIVEL_WIN_BIN/pngdump.exe" --unfilter >/dev/null 2>&1 || fail "pngdump.exe does not run"
  local launched=${EPOCHREALTIME/[.,]/}
  run_show
  expect_screen splash 20000
  note "launch to splash: $(( (${EPOCHREALTIME/[.,]/} - launched) / 1000 )) ms"
  [ "$(pixel_of "$work/shot-splash.png" 5 5)" = FFFFFF ] || fail "the splash is not white at its corner"
  [ "$("${OMBRIVEL_POINTER_SHAPE:?}")" = hidden ] || fail "the pointer shows over the splash"
  expect_screen slide8 5000
  xdotool key a
  expect_exit 10 0
}

# Every key but Tab ends the show: a letter, a modifier alone, Alt and F10
# (which Windows would otherwise take for the menu).
scenario_keys() {
  local key
  prepare_show
  for key in a Shift_L Alt_L F10; do
    note "key $key"
    run_show
    expect_screen slide8 20000
    xdotool key "$key"
    expect_exit 10 0
  done
}

scenario_tab() {
  prepare_show
  run_show
  expect_screen slide8 20000
  xdotool key Tab
  expect_running 2
  "$screen_wait" "$work/expected-slide8.png" 1000 || fail "the show changed after Tab"
  note "Tab ended nothing"
  xdotool key space
  expect_exit 10 0
}

# The hot zone: 30 x 30 around where the pointer rests, re-centred once at
# about 2 s. Slow moves inside it end nothing; 16 px out ends the show.
scenario_pointer() {
  prepare_show
  run_show
  expect_screen slide8 20000
  # The zone is re-centred on the resting pointer at the first second's tick
  # after the splash has gone; here hiding the splash also waits two seconds
  # for a window manager (see wine_session.sh), so give it five.
  expect_running 5
  local step
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$((rest_x + step))" "$((rest_y + step / 2))"
    sleep 0.1
  done
  expect_running 1
  note "moves inside the zone ended nothing"
  xdotool mousemove "$((rest_x + 16))" "$rest_y"
  xdotool mousemove "$((rest_x + 17))" "$rest_y"
  expect_exit 10 0
}

# The preview in a host window made by preview_host.exe (the settings
# dialog's part): a child at 0, 0 with the host's size; input ends nothing;
# the host's end ends it with status 0. (Wine does not draw a window placed
# in another process's window, so its picture is checked by pixels in the
# X11 build's test and on the headless backend.)
scenario_preview() {
  start_display 1024x768
  start_wine "$OMBRIVEL_WINEPREFIX"
  local host="$helpers/preview_host.exe"
  [ -f "$host" ] || fail "$host is missing"
  timeout $((90 * slowness)) "$wine_loader" "$host" "$(winepath -w "$saver")" "$slowness" ||
    fail "the preview host reported a failure"
}

# "/p" with a handle that names no window (0, a made-up number, text)
# ends at once with status 0.
scenario_bad_hosts() {
  start_display 1024x768
  start_wine "$OMBRIVEL_WINEPREFIX"
  local handle
  for handle in 0 305419896 garbage; do
    note "/p $handle"
    start_saver /p "$handle"
    expect_exit 20 0
  done
}

# Started maximized (a shortcut's "Run: Maximized"): the show as usual.
scenario_start_maximized() {
  prepare_show
  xdotool mousemove "$rest_x" "$rest_y"
  start_saver_showing 3 /s
  expect_screen splash 20000
  expect_screen slide8 5000
  xdotool key a
  expect_exit 10 0
}

# Started minimized without activation: the application is an icon; neither
# the splash nor the slides come on the screen, and keys go elsewhere. The
# screen is watched from before the start; the key comes once the start is
# over (typed during it, it would reach the splash, which a key ends). A
# key taken would end the show only some seconds later: closing the icon
# waits two seconds for a window manager (see wine_session.sh).
scenario_start_minimized() {
  prepare_show
  xdotool mousemove "$rest_x" "$rest_y"
  watch_screen splash
  start_saver_showing 7 /s
  expect_idle 60
  xdotool key a
  # The splash closes a second after it was made, the first slide shows at two.
  expect_no_screen slide8 3000
  expect_not_watched splash
  expect_running 2
  note "minimized: nothing on the screen, the key ended nothing"
}

# The decoder of this build against the native one on both kinds of picture
# (the logo's RGBA, a slide's RGB), with SSE2 (the emulated processor has
# it) and for the 32-bit build also without it (a Pentium III, as qemu can
# pretend): both paths, the same pixels.
scenario_decode() {
  start_display 640x480
  start_wine "$OMBRIVEL_WINEPREFIX"
  local dump="$OMBRIVEL_WIN_BIN/pngdump.exe" resources="$here/../../resources" cpus=(default) cpu picture
  [ -f "$dump" ] || fail "$dump is missing"
  [ "$build" = i686 ] && cpus+=(pentium3)
  local inflater
  inflater=$(run_wine "$dump" --inflater | tr -d '\r')
  [ "$inflater" = libdeflate ] || fail "pngdump.exe inflates with '$inflater', expected libdeflate"
  for cpu in "${cpus[@]}"; do
    local expected_path=sse2
    [ "$cpu" = pentium3 ] && expected_path=scalar
    local path
    path=$(run_cpu "$cpu" "$dump" --unfilter | tr -d '\r')
    [ "$path" = "$expected_path" ] || fail "pngdump.exe on a $cpu processor unfilters with '$path', expected $expected_path"
    for picture in logo slide8; do
      "${OMBRIVEL_PNGDUMP:?}" "$resources/$picture.png" >"$work/$picture.native"
      run_cpu "$cpu" "$dump" "$(winepath -w "$resources/$picture.png")" >"$work/$picture.$cpu" ||
        fail "pngdump.exe failed on $picture.png"
      cmp -s "$work/$picture.native" "$work/$picture.$cpu" || fail "$picture.png decodes differently ($cpu, $path)"
    done
    note "$cpu processor: $inflater and the $path unfilter, the same pixels as the native decoder"
  done
}

# run_cpu CPU PROGRAM ARGS...: under emulation, on that model of processor.
run_cpu() {
  local cpu=$1
  shift
  if [ "$cpu" = default ]; then run_wine "$@"; else QEMU_CPU=$cpu run_wine "$@"; fi
}

case "$scenario" in
  backend | show | keys | tab | pointer | preview | decode) "scenario_$scenario" ;;
  bad-hosts) scenario_bad_hosts ;;
  start-maximized) scenario_start_maximized ;;
  start-minimized) scenario_start_minimized ;;
  *) echo "usage: wine_e2e.sh x86_64|i686 backend|show|keys|tab|pointer|preview|bad-hosts|start-maximized|start-minimized|decode"; exit 2 ;;
esac
echo "PASS: $build $scenario"
