# Shared by the Windows end-to-end scenarios: a private X display (Xvfb),
# a Wine prefix inside the build tree, and cleanup of exactly what was
# started. Sourced by wine_e2e.sh; every wait here is bounded.
#
# Wine runs without a window manager here. For the saver that means that
# hiding or destroying its active window waits two seconds for a window
# manager that never answers (bounded, harmless). The backend tests, which
# show and hide many windows, are set to leave window management to Wine
# itself ("Managed" = N) to run fast; the saver is not, because in that
# mode Wine does not keep an owned window's X window above its owner's.

fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
session_start=${EPOCHREALTIME/[.,]/}
# A line for the log, with the seconds since the scenario started.
note() {
  local now=${EPOCHREALTIME/[.,]/}
  printf -- '-- %6.2f s  %s\n' "$(( (now - session_start) / 10000 ))e-2" "$*"
}

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/deps.sh installs it)"
  done
}

xvfb_pid=
saver_pid=

cleanup() {
  if [ -n "$saver_pid" ] && kill -0 "$saver_pid" 2>/dev/null; then kill "$saver_pid" 2>/dev/null; fi
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then timeout 15 wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# start_display WIDTHxHEIGHT: a fresh Xvfb on a free display number.
start_display() {
  local size=$1 number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  local tries=0
  while [ ! -s "$number_file" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
    tries=$((tries + 1)); [ $tries -le 200 ] || fail "Xvfb gave no display number within 10 s"
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$number_file")"
  rm -f "$number_file"
  note "display $DISPLAY ($size), Xvfb pid $xvfb_pid"
}

# start_wine PREFIX_DIR: the shared prefix, made on first use.
start_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/.ombrivel-ready" ]; then
    note "making the Wine prefix $WINEPREFIX (once)"
    mkdir -p "$WINEPREFIX"
    timeout 180 wineboot -i >/dev/null 2>&1 || fail "wineboot -i did not finish within 180 s"
    timeout 60 wine reg add 'HKCU\Software\Wine\AppDefaults\win32_backend_test.exe\X11 Driver' /v Managed /d N /f \
      >/dev/null 2>&1 || fail "cannot configure the Wine prefix"
    timeout 30 wineserver -w || true
    touch "$WINEPREFIX/.ombrivel-ready"
  fi
}

# start_saver ARGS...: the saver in the background; its pid in saver_pid.
start_saver() {
  wine "$saver" "$@" >/dev/null 2>&1 &
  saver_pid=$!
}

# expect_exit SECONDS STATUS: the saver ends within SECONDS with STATUS.
expect_exit() {
  local seconds=$1 expected=$2 waited=0
  while kill -0 "$saver_pid" 2>/dev/null; do
    waited=$((waited + 1)); [ $waited -le $((seconds * 20)) ] || fail "the saver still runs after ${seconds} s"
    sleep 0.05
  done
  local status=0
  wait "$saver_pid" || status=$?
  saver_pid=
  [ "$status" -eq "$expected" ] || fail "the saver ended with status $status, expected $expected"
  note "the saver ended with status $status"
}

# expect_running SECONDS: the saver is still running after SECONDS.
expect_running() {
  local waited=0
  while [ $waited -lt $(($1 * 20)) ]; do
    kill -0 "$saver_pid" 2>/dev/null || { wait "$saver_pid"; fail "the saver ended (status $?) when it should not"; }
    waited=$((waited + 1)); sleep 0.05
  done
}

# expect_screen NAME TIMEOUT_MS: the screen shows the expected picture
# $work/expected-NAME.png within TIMEOUT_MS; a screenshot is kept.
expect_screen() {
  "$screen_wait" "$work/expected-$1.png" "$2" || { import -window root "$work/failed-$1.png"; fail "the screen never showed $1 (see $work/failed-$1.png)"; }
  import -window root "$work/shot-$1.png"
  note "the screen shows $1 (screenshot $work/shot-$1.png)"
}

# pixel_of FILE X Y: the colour of one pixel as six hex digits.
pixel_of() {
  convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}
