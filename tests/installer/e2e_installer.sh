#!/usr/bin/env bash
# The Windows installer end to end under Wine and Xvfb, as an administrator
# uses it on 64-bit Windows, in a fresh 64-bit prefix:
#
#   1. an older version (0.9.0, made here by makensis from the same script,
#      with a stand-in file) installed with /S;
#   2. this build's Ombrivel-VERSION-setup.exe /S over it: the 32-bit
#      Ombrivel.scr in SysWOW64 (and not in the 64-bit System32), one
#      Programs and Features entry, of this version, with every value; the
#      uninstaller; Ombrivel the current screen saver;
#   3. the installed saver started as Windows starts it (SCRNSAVE.EXE /s)
#      shows the splash, pixel for pixel as the scenario runner draws it;
#   4. the same setup again: still one entry, the same file;
#   5. the uninstaller as Programs and Features runs it silently
#      (QuietUninstallString): file, uninstaller, folder and entry gone, and
#      the screen saver setting that named Ombrivel reset;
#   6. installed again, then another screen saver chosen: the uninstaller
#      leaves that choice alone;
#   7. installed again, the setting written in capitals (the same file):
#      the uninstaller resets it.
#
# The setup program, its uninstaller and Ombrivel.scr are 32-bit and run
# under qemu's emulation here (see tests/win32/wine_session.sh), about ten
# times slower; the registry is read by the 64-bit reg.exe, natively. The
# run takes about five minutes (286 s here), a minute and a half of it
# making the prefix.
#
# Before that, what Windows reads from the setup program itself: its
# manifest asks for administrator rights (the standard prompt), its version
# record says this version, its icon is the program's.
#
# The ctest registration passes (as environment):
#   OMBRIVEL_SETUP         the setup program (skip when it is not built)
#   OMBRIVEL_VERSION       the version it must install
#   OMBRIVEL_PROGRAM       the Ombrivel.scr it must carry
#   OMBRIVEL_WIN_BUILD     the 32-bit Windows build tree (its icon file)
#   OMBRIVEL_MAKENSIS      makensis, for the older version
#   OMBRIVEL_SIM           the native ombrivel-sim, which draws the expected splash
#   OMBRIVEL_SCREEN_WAIT   the native x11_screen_wait
#   OMBRIVEL_WORK          a folder for the prefix, screenshots and the older setup
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tools=$root/tools
source "$root/tests/win32/wine_session.sh"

setup=${OMBRIVEL_SETUP:?}
version=${OMBRIVEL_VERSION:?}
program=${OMBRIVEL_PROGRAM:?}
[ -f "$setup" ] || skip "$setup is not built (tools/build.sh builds it: cmake --build --preset win-i686 --target installer)"
[ -f "$program" ] || fail "$program is missing, though the setup program is built"
command -v wine >/dev/null 2>&1 && [ -x /usr/lib/wine/wine ] || skip "32-bit Wine is missing (tools/deps.sh installs wine and wine32:i386)"
makensis=${OMBRIVEL_MAKENSIS:-}
[ -x "$makensis" ] || skip "makensis is missing (tools/deps.sh installs nsis)"
icon="${OMBRIVEL_WIN_BUILD:?}/resources/Ombrivel.ico"
[ -f "$icon" ] || fail "$icon is missing, though the setup program is built"
require_tools Xvfb wineserver wineboot xdotool import convert wrestool strings
use_build x86_64
wine64=$wine_loader  # reg.exe, natively
use_build i686       # the setup programs and the saver
screen_wait=${OMBRIVEL_SCREEN_WAIT:?}
work=${OMBRIVEL_WORK:?}
rm -rf "$work"
mkdir -p "$work"

readonly screen=1280x1024 rest_x=300 rest_y=200
# A 32-bit program's entry is in the 32-bit view of the registry.
readonly uninstall_key='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
readonly uninstall_key64='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
readonly entry="$uninstall_key\\Ombrivel"
readonly desktop='HKCU\Control Panel\Desktop'
# Where the files must be, as Windows names them (Wine's folders are in
# lower case), and as this machine sees them.
readonly saver_path='C:\windows\syswow64\Ombrivel.scr'
readonly install_dir='C:\Program Files (x86)\Ombrivel'
readonly other_saver='C:\windows\system32\Ribbons.scr'

# unix_path WINDOWS_PATH: the file in the prefix (drive C only).
unix_path() {
  local path=${1#[Cc]:\\}
  printf '%s\n' "$WINEPREFIX/drive_c/${path//\\//}"
}

# reg_value KEY NAME: the value's data as reg.exe prints it (a DWORD as
# 0x...); status 1 when there is no such value.
reg_value() {
  local out line
  out=$("$wine64" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r') || return 1
  line=$(grep -F -- "    $2    REG_" <<<"$out") || return 1
  printf '%s\n' "${line#*    REG_*    }"
}

reg_set() {
  "$wine64" reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>&1 || fail "cannot set $1 $2"
}

# expect_value KEY NAME DATA
expect_value() {
  local data
  data=$(reg_value "$1" "$2") || fail "$1 has no value $2"
  [ "$data" = "$3" ] || fail "$1 $2 is '$data', expected '$3'"
}

expect_no_value() {
  local data
  if data=$(reg_value "$1" "$2"); then fail "$1 $2 is still there ('$data')"; fi
}

# entries: how many Programs and Features entries are named Ombrivel, in
# both views of the registry.
entries() {
  local key count=0
  for key in "$uninstall_key" "$uninstall_key64"; do
    count=$((count + $("$wine64" reg query "$key" /s 2>/dev/null | tr -d '\r' |
      grep -c '^    DisplayName    REG_SZ    Ombrivel$' || true)))
  done
  echo "$count"
}

# install SETUP: run silently, as an administrator would; status 0.
install() {
  local started=${EPOCHREALTIME/[.,]/} status=0
  timeout $((60 * slowness)) "$wine_loader" "$1" /S >/dev/null 2>&1 || status=$?
  [ $status -eq 0 ] || fail "$(basename "$1") /S ended with status $status"
  note "$(basename "$1") /S: $(((${EPOCHREALTIME/[.,]/} - started) / 1000)) ms"
}

# uninstall: the entry's QuietUninstallString, as Programs and Features
# runs it. The uninstaller copies itself away and ends at once (so that the
# copy can delete it); the work is done when the prefix's last program has
# ended.
uninstall() {
  local command started=${EPOCHREALTIME/[.,]/} status=0
  command=$(reg_value "$entry" QuietUninstallString) || fail "the entry has no QuietUninstallString"
  [[ $command =~ ^\"([^\"]+)\"\ (.+)$ ]] || fail "QuietUninstallString is not '\"PROGRAM\" ARGUMENTS': $command"
  timeout $((30 * slowness)) "$wine_loader" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >/dev/null 2>&1 || status=$?
  [ $status -eq 0 ] || fail "the uninstaller ended with status $status"
  timeout $((30 * slowness)) wineserver -w || fail "the uninstaller still runs after $((30 * slowness)) s"
  note "uninstalled: $(((${EPOCHREALTIME/[.,]/} - started) / 1000)) ms"
}

# expect_installed VERSION FILE: FILE installed as VERSION, everything in place.
expect_installed() {
  local installed version=$1 file=$2
  installed=$(unix_path "$saver_path")
  [ -f "$installed" ] || fail "$saver_path is not there"
  cmp -s "$file" "$installed" || fail "$saver_path is not the file of version $version"
  [ ! -e "$(unix_path 'C:\windows\system32\Ombrivel.scr')" ] || fail "Ombrivel.scr is in the 64-bit System32"
  local uninstaller
  uninstaller=$(unix_path "$install_dir\\uninstall.exe")
  [ "$(head -c 2 "$uninstaller" 2>/dev/null)" = MZ ] || fail "$install_dir\\uninstall.exe is not there"

  [ "$(entries)" -eq 1 ] || fail "$(entries) Programs and Features entries are named Ombrivel, expected 1"
  expect_value "$entry" DisplayName Ombrivel
  expect_value "$entry" DisplayVersion "$version"
  expect_value "$entry" Publisher "The Ombrivel developers"
  expect_value "$entry" DisplayIcon "$saver_path,0"
  expect_value "$entry" InstallLocation "$install_dir"
  expect_value "$entry" UninstallString "\"$install_dir\\uninstall.exe\""
  expect_value "$entry" QuietUninstallString "\"$install_dir\\uninstall.exe\" /S"
  expect_value "$entry" NoModify 0x1
  expect_value "$entry" NoRepair 0x1
  local size kb
  size=$(reg_value "$entry" EstimatedSize) || fail "the entry has no EstimatedSize"
  kb=$((($(stat -c %s "$installed") + $(stat -c %s "$uninstaller") + 1023) / 1024))
  [ $((size)) -eq $kb ] || fail "EstimatedSize is $((size)) KB, the files take $kb KB"

  expect_value "$desktop" SCRNSAVE.EXE "$saver_path"
  expect_value "$desktop" ScreenSaveActive 1
  note "version $version installed: $saver_path, one entry of $kb KB, the current screen saver"
}

# expect_removed: nothing of Ombrivel's left.
expect_removed() {
  [ ! -e "$(unix_path "$saver_path")" ] || fail "$saver_path is still there"
  [ ! -e "$(unix_path "$install_dir")" ] || fail "$install_dir is still there"
  [ "$(entries)" -eq 0 ] || fail "a Programs and Features entry is still named Ombrivel"
  if "$wine64" reg query "$entry" >/dev/null 2>&1; then fail "$entry is still there"; fi
  note "removed: the file, the uninstaller, its folder and the entry"
}

# The setup program's resources.
manifest=$(wrestool -x --raw -t 24 "$setup") || fail "the setup program has no manifest"
grep -q '<requestedExecutionLevel level="requireAdministrator" uiAccess="false"/>' <<<"$manifest" ||
  fail "the setup program's manifest does not ask for administrator rights"
record=$(wrestool -x --raw -t 16 "$setup" | strings -el | tr '\n' ' ') || fail "the setup program has no version record"
for field in "ProductName Ombrivel" "ProductVersion $version" "FileVersion $version" "CompanyName The Ombrivel developers"; do
  [[ " $record " == *" $field "* ]] || fail "the setup program's version record lacks '$field': $record"
done
# An icon file is a 6-byte header and a 16-byte entry, then the one image.
wrestool -x --raw -t 3 "$setup" | cmp -s - <(tail -c +23 "$icon") || fail "the setup program's icon is not the program's ($icon)"
note "the setup program asks for administrator rights, says version $version, has the program's icon"

note "making a fresh 64-bit prefix"
start_display "$screen"
start_wine "$work/prefix"
[ -d "$WINEPREFIX/drive_c/windows/syswow64" ] || fail "the prefix is not a 64-bit one"

# 1. The older version: the same script, another version and file.
mkdir -p "$work/old"
head -c 65536 "$program" >"$work/old/Ombrivel.scr"
"$makensis" -V2 -NOCD -DVERSION=0.9.0 "-DPROGRAM=$work/old/Ombrivel.scr" "-DICON=$icon" \
  "-DOUTFILE=$work/old/Ombrivel-0.9.0-setup.exe" "$root/packaging/windows/Ombrivel.nsi" >/dev/null ||
  fail "makensis cannot make the older setup program"
install "$work/old/Ombrivel-0.9.0-setup.exe"
expect_installed 0.9.0 "$work/old/Ombrivel.scr"

# 2. This version over it.
install "$setup"
expect_installed "$version" "$program"

# 3. The screen saver as Windows starts it: the path the setting names, /s.
printf 'wait 500\nsnapshot %s\n' "$work/expected-splash.png" |
  "${OMBRIVEL_SIM:?}" --screen "$screen" --pointer "$rest_x,$rest_y" --script - >/dev/null
# (On one processor, as every 32-bit run: see use_build in wine_session.sh.)
saver=$(reg_value "$desktop" SCRNSAVE.EXE)
xdotool mousemove "$rest_x" "$rest_y"
"$wine_loader" "$saver" /s >/dev/null 2>&1 &
saver_pid=$!
expect_screen splash 20000
xdotool key a
expect_exit 10 0

# 4. The same again.
install "$setup"
expect_installed "$version" "$program"

# 5. Uninstalled: the setting named Ombrivel, so there is no screen saver now.
uninstall
expect_removed
expect_no_value "$desktop" SCRNSAVE.EXE
expect_value "$desktop" ScreenSaveActive 0
note "the current screen saver was reset"

# 6. Another screen saver chosen after the install is left alone. Its file
# is there (a copy of the program under another name), as it would be.
install "$setup"
expect_installed "$version" "$program"
cp "$program" "$(unix_path "$other_saver")"
reg_set "$desktop" SCRNSAVE.EXE "$other_saver"
uninstall
expect_removed
[ -f "$(unix_path "$other_saver")" ] || fail "the uninstaller removed $other_saver"
expect_value "$desktop" SCRNSAVE.EXE "$other_saver"
expect_value "$desktop" ScreenSaveActive 1
note "another screen saver's setting was left alone"

# 7. The same file in other letters is still Ombrivel.
install "$setup"
expect_installed "$version" "$program"
reg_set "$desktop" SCRNSAVE.EXE 'C:\WINDOWS\SYSWOW64\OMBRIVEL.SCR'
uninstall
expect_removed
expect_no_value "$desktop" SCRNSAVE.EXE
expect_value "$desktop" ScreenSaveActive 0
note "the setting in capitals was reset"

echo "PASS: installer"
