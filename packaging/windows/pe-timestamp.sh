#!/usr/bin/env bash
# Writes the time stamp of a Windows program's file header (TimeDateStamp)
# after makensis has made it:
#
#   pe-timestamp.sh FILE
#
# makensis does not read SOURCE_DATE_EPOCH: it keeps the stamp of the
# prebuilt stub it starts from, which is the date the nsis package itself
# was built (Debian's 3.08-3+deb12u1: 2024-02-05). That is the same from
# one build to the next, but it is the packager's, not ours, and changes
# with any rebuild of nsis. The setup program gets SOURCE_DATE_EPOCH when
# the build gives one (the convention of reproducible builds), otherwise 0,
# "no time". Windows reads the stamp for nothing at run time, and the
# installer's integrity check leaves the headers out (it starts after the
# first 512 bytes), so changing it is safe; the end-to-end test runs the
# stamped file.
set -euo pipefail
file=${1:?usage: pe-timestamp.sh FILE}
stamp=${SOURCE_DATE_EPOCH:-0}
[[ $stamp =~ ^[0-9]+$ ]] && ((stamp < 1 << 32)) || { echo "pe-timestamp: SOURCE_DATE_EPOCH '$stamp' is not a 32-bit count of seconds" >&2; exit 1; }

# u4 FILE OFFSET: the little-endian 32-bit number at OFFSET.
u4() { od -An -t u4 --endian=little -j "$2" -N 4 "$1" | tr -d ' '; }

[ "$(head -c 2 "$file")" = MZ ] || { echo "pe-timestamp: $file is not a Windows program" >&2; exit 1; }
header=$(u4 "$file" 60)  # e_lfanew: where the "PE\0\0" signature is
[ "$(od -An -t x1 -j "$header" -N 4 "$file" | tr -d ' ')" = 50450000 ] ||
  { echo "pe-timestamp: $file has no PE header" >&2; exit 1; }
# The signature (4 bytes), then Machine (2) and NumberOfSections (2), then the stamp.
offset=$((header + 8))
bytes=$(printf '\\%03o' $((stamp & 255)) $((stamp >> 8 & 255)) $((stamp >> 16 & 255)) $((stamp >> 24 & 255)))
printf "$bytes" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
[ "$(u4 "$file" "$offset")" = "$stamp" ] || { echo "pe-timestamp: the stamp of $file was not written" >&2; exit 1; }
