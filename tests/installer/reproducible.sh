#!/usr/bin/env bash
# The setup program depends on its inputs alone: made again from the same
# files, in another folder, later, with the program's file time changed, as
# packaging/windows/CMakeLists.txt makes it, it is the same bytes as the
# build's.
#
#   reproducible.sh SETUP PROGRAM ICON VERSION MAKENSIS WORK
#
# Skips (77) when the setup program is not built.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
windows=$(cd "$here/../../packaging/windows" && pwd)
fail() { echo "FAIL: $*"; exit 1; }

setup=$1 program=$2 icon=$3 version=$4 makensis=$5 work=$6
[ -f "$setup" ] || { echo "SKIP: $setup is not built (tools/build.sh builds it)"; exit 77; }
[ -x "$makensis" ] || { echo "SKIP: makensis is missing (tools/deps.sh installs nsis)"; exit 77; }
[ -f "$program" ] && [ -f "$icon" ] || fail "$program or $icon is missing, though the setup program is built"

rm -rf "$work"
mkdir -p "$work/elsewhere"
cp "$program" "$work/elsewhere/Ombrivel.scr"
cp "$icon" "$work/elsewhere/Ombrivel.ico"
touch -d '2001-02-03 04:05:06' "$work/elsewhere/Ombrivel.scr" "$work/elsewhere/Ombrivel.ico"

# The build's stamp (SOURCE_DATE_EPOCH of that build, or 0), given again.
header=$(od -An -t u4 --endian=little -j 60 -N 4 "$setup" | tr -d ' ')
stamp=$(od -An -t u4 --endian=little -j $((header + 8)) -N 4 "$setup" | tr -d ' ')

"$makensis" -V2 -WX -NOCD "-DVERSION=$version" "-DPROGRAM=$work/elsewhere/Ombrivel.scr" \
  "-DICON=$work/elsewhere/Ombrivel.ico" "-DOUTFILE=$work/again.exe" "$windows/Ombrivel.nsi" ||
  fail "makensis failed"
SOURCE_DATE_EPOCH=$stamp bash "$windows/pe-timestamp.sh" "$work/again.exe"
if ! cmp -s "$setup" "$work/again.exe"; then
  echo "first differences (offset, build's byte, again's byte, octal):"
  cmp -l "$setup" "$work/again.exe" | head -5 || true
  fail "the setup program made again from the same files differs from the build's"
fi
echo "PASS: the setup program made again is the same $(stat -c %s "$setup") bytes (stamp $stamp)"
