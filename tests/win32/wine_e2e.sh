#!/usr/bin/env bash
# The Windows program end to end under Wine and Xvfb, one scenario a run:
#
#   wine_e2e.sh SCENARIO
#
# Scenarios: backend, show, keys, tab, pointer, preview, bad-hosts.
# The ctest registration passes (as environment):
#   OMBRIVEL_WIN64_BUILD   the x86-64 Windows build folder (skip when it is not configured)
#   OMBRIVEL_WIN64_BIN     where its programs are (Ombrivel.scr and the test programs)
#   OMBRIVEL_WINEPREFIX    the Wine prefix to use (made on first use)
#   OMBRIVEL_SIM           the native ombrivel-sim, which draws the expected screens
#   OMBRIVEL_SCREEN_WAIT   the native x11_screen_wait
#   OMBRIVEL_WORK          a folder for screenshots and expected pictures
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_session.sh"

scenario=${1:-}
[ -f "${OMBRIVEL_WIN64_BUILD:?}/CMakeCache.txt" ] || skip "the x86-64 Windows build ($OMBRIVEL_WIN64_BUILD) is not configured; tools/build.sh makes it"
saver="${OMBRIVEL_WIN64_BIN:?}/Ombrivel.scr"
[ -f "$saver" ] || fail "$saver is missing: build the x86-64 Windows build"
require_tools Xvfb wine wineserver wineboot xdotool import convert
screen_wait=${OMBRIVEL_SCREEN_WAIT:?}
work="${OMBRIVEL_WORK:?}/$scenario"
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
  local test_program="$OMBRIVEL_WIN64_BIN/win32_backend_test.exe"
  [ -f "$test_program" ] || fail "$test_program is missing"
  start_display 1024x768
  start_wine "$OMBRIVEL_WINEPREFIX"
  OMBRIVEL_TEST_SCREEN=1024x768 timeout 120 wine "$test_program" || fail "the backend tests failed"
}

scenario_show() {
  prepare_show
  run_show
  expect_screen splash 20000
  [ "$(pixel_of "$work/shot-splash.png" 5 5)" = FFFFFF ] || fail "the splash is not white at its corner"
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

scenario_preview() {
  start_display 1024x768
  start_wine "$OMBRIVEL_WINEPREFIX"
  local host="$OMBRIVEL_WIN64_BIN/preview_host.exe"
  [ -f "$host" ] || fail "$host is missing"
  timeout 90 wine "$host" "$(winepath -w "$saver")" || fail "the preview host reported a failure"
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

case "$scenario" in
  backend | show | keys | tab | pointer | preview) "scenario_$scenario" ;;
  bad-hosts) scenario_bad_hosts ;;
  *) echo "usage: wine_e2e.sh backend|show|keys|tab|pointer|preview|bad-hosts"; exit 2 ;;
esac
echo "PASS: $scenario"
