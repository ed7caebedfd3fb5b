# Shared by the Windows end-to-end scenarios: a private X display (Xvfb),
# a Wine prefix inside the build tree, the Wine loader for each build, and
# cleanup of exactly what was started. Sourced by wine_e2e.sh; every wait
# here is bounded.
#
# The 32-bit build runs on Debian's 32-bit Wine, whose programs this kernel
# cannot execute itself: qemu's user-mode emulator runs them (registered by
# tools/i386-emulation.sh), about ten times slower. Its scenarios multiply
# their time bounds by $slowness.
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
watch_pid=

# The scenario's own shell cleans up, once. A program started in the
# background from a function runs in a subshell that has this trap too, and
# that subshell would run it when the saver is ended here: a second
# wineserver -k and kill of Xvfb racing the first.
cleanup() {
  [ "$BASHPID" = "$$" ] || return 0
  if [ -n "$watch_pid" ]; then kill "$watch_pid" 2>/dev/null || true; fi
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

# This file's folder (it is sourced).
win32_tests=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# use_build ARCH: wine_loader runs that build's programs, $slowness is
# its factor for time bounds. x86-64 programs go straight to the 64-bit
# loader (the plain `wine` would start under emulation first).
use_build() {
  case "$1" in
    x86_64)
      slowness=1
      wine_loader=$(command -v wine64 || true)
      [ -n "$wine_loader" ] || wine_loader=/usr/lib/wine/wine64
      [ -x "$wine_loader" ] || wine_loader=wine
      ;;
    i686)
      slowness=8
      wine_loader=$win32_tests/wine32_one_processor.sh  # see there why
      [ -x /usr/lib/wine/wine ] || fail "32-bit Wine is missing (tools/deps.sh installs wine32:i386)"
      if ! bash "$tools/i386-emulation.sh" --check; then
        # The registration does not survive a reboot: make it again.
        [ "$(id -u)" -eq 0 ] || fail "32-bit programs cannot run here: run tools/i386-emulation.sh as root"
        bash "$tools/i386-emulation.sh" >/dev/null || fail "cannot register the emulator for 32-bit programs"
      fi
      ;;
    *) fail "unknown build $1" ;;
  esac
  unset WINELOADER
}

run_wine() { "$wine_loader" "$@"; }

# start_wine PREFIX_DIR: the shared prefix, made on first use.
start_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/.ombrivel-ready" ]; then
    note "making the Wine prefix $WINEPREFIX (once)"
    mkdir -p "$WINEPREFIX"
    timeout 300 wineboot -i >/dev/null 2>&1 || fail "wineboot -i did not finish within 300 s"
    timeout 60 wine reg add 'HKCU\Software\Wine\AppDefaults\win32_backend_test.exe\X11 Driver' /v Managed /d N /f \
      >/dev/null 2>&1 || fail "cannot configure the Wine prefix"
    timeout 30 wineserver -w || true
    touch "$WINEPREFIX/.ombrivel-ready"
  fi
}

# start_saver ARGS...: the saver in the background; its pid in saver_pid.
start_saver() {
  run_wine "$saver" "$@" >/dev/null 2>&1 &
  saver_pid=$!
}

# windows_path FILE: the absolute FILE as Wine's programs name it. The
# prefix's drive Z: is the root of the file system; winepath says the same
# but is a 32-bit Wine program, seconds under emulation.
windows_path() {
  if [ "$(readlink "$WINEPREFIX/dosdevices/z:")" = / ]; then
    printf 'Z:%s\n' "${1//\//\\}"
  else
    winepath -w "$1"
  fi
}

# start_saver_showing SHOW ARGS...: the same, started with a show command
# (3 maximized, 7 minimized without activation) by start_with.exe, whose
# pid stands for the saver's; expect_idle waits for the end of its start.
start_saver_showing() {
  local show=$1 path
  shift
  path=$(windows_path "$saver") || fail "no Windows path for $saver"
  : >"$work/start_with.out"
  run_wine "$helpers/start_with.exe" "$show" "$path" "$@" >"$work/start_with.out" 2>/dev/null &
  saver_pid=$!
}

# expect_idle SECONDS: the saver started by start_saver_showing has made
# its start (its windows shown, hidden or minimized as asked) and waits for
# input within SECONDS (times the build's slowness), as start_with.exe
# reports it.
expect_idle() {
  local seconds=$(($1 * slowness)) waited=0
  until grep -q '^idle' "$work/start_with.out" 2>/dev/null; do
    kill -0 "$saver_pid" 2>/dev/null || fail "the saver ended before it waited for input"
    grep -q '^ended' "$work/start_with.out" 2>/dev/null && fail "the saver ended before it waited for input"
    waited=$((waited + 1)); [ $waited -le $((seconds * 20)) ] || fail "the saver does not wait for input after ${seconds} s"
    sleep 0.05
  done
  note "the saver waits for input"
}

# expect_exit SECONDS STATUS: the saver ends within SECONDS (times the
# build's slowness) with STATUS.
expect_exit() {
  local seconds=$(($1 * slowness)) expected=$2 waited=0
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
    if ! kill -0 "$saver_pid" 2>/dev/null; then
      local status=0
      wait "$saver_pid" || status=$?
      fail "the saver ended (status $status) when it should not"
    fi
    waited=$((waited + 1)); sleep 0.05
  done
}

# expect_screen NAME TIMEOUT_MS: the screen shows the expected picture
# $work/expected-NAME.png within TIMEOUT_MS (times the build's slowness);
# a screenshot is kept.
expect_screen() {
  "$screen_wait" "$work/expected-$1.png" $(($2 * slowness)) || { import -window root "$work/failed-$1.png"; fail "the screen never showed $1 (see $work/failed-$1.png)"; }
  import -window root "$work/shot-$1.png"
  note "the screen shows $1 (screenshot $work/shot-$1.png)"
}

# expect_no_screen NAME WITHIN_MS: the screen does not come to show
# $work/expected-NAME.png within WITHIN_MS (times the build's slowness).
expect_no_screen() {
  local status=0
  "$screen_wait" "$work/expected-$1.png" $(($2 * slowness)) >/dev/null || status=$?
  [ $status -ne 0 ] || { import -window root "$work/unexpected-$1.png"; fail "the screen showed $1"; }
  [ $status -eq 1 ] || fail "x11_screen_wait failed (status $status)"
}

# watch_screen NAME: from now on, in the background, whether the screen
# comes to show $work/expected-NAME.png (for at most 120 s times the
# build's slowness); expect_not_watched NAME then says it did not.
watch_screen() {
  "$screen_wait" "$work/expected-$1.png" $((120000 * slowness)) >/dev/null &
  watch_pid=$!
}

expect_not_watched() {
  local status=0
  # Ended by the signal if it still watches; a match before keeps status 0.
  kill "$watch_pid" 2>/dev/null || true
  wait "$watch_pid" 2>/dev/null || status=$?
  watch_pid=
  [ $status -ne 0 ] || fail "the screen showed $1"
  [ $status -eq 1 ] || [ $status -eq 143 ] || fail "x11_screen_wait failed (status $status)"
}

# pixel_of FILE X Y: the colour of one pixel as six hex digits.
pixel_of() {
  convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}
