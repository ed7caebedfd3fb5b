#!/usr/bin/env bash
# libdeflate's sources for the Windows builds, from Debian's own source
# package of the libdeflate this machine has (libdeflate-dev), unpacked in
# /usr/src/libdeflate-VERSION with /usr/src/libdeflate pointing at it, as
# Debian puts googletest's in /usr/src/googletest. Idempotent; run by
# tools/deps.sh. Needs root. tools/debian-source.sh fetches the package.
set -euo pipefail
. "$(dirname "$0")/debian-source.sh"

version=$(dpkg-query -W -f='${Version}' libdeflate-dev 2>/dev/null) ||
  { echo "libdeflate-source: libdeflate-dev is not installed" >&2; exit 1; }
upstream=${version%%-*}
target=/usr/src/libdeflate-$upstream
if [ -f "$target/lib/deflate_decompress.c" ] && [ -f "$target/libdeflate.h" ]; then
  ln -sfn "$target" /usr/src/libdeflate
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
debian_source_unpack "libdeflate=$version" "$work/unpacked" >/dev/null
rm -rf "$target"
mv "$work/unpacked" "$target"
ln -sfn "$target" /usr/src/libdeflate
echo "libdeflate-source: libdeflate $version in $target"
