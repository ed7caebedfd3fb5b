#!/usr/bin/env bash
# libdeflate's sources for the Windows builds, from Debian's own source
# package of the libdeflate this machine has (libdeflate-dev), unpacked in
# /usr/src/libdeflate-VERSION with /usr/src/libdeflate pointing at it, as
# Debian puts googletest's in /usr/src/googletest. Idempotent; run by
# tools/deps.sh. Needs root.
#
# `apt-get source` needs deb-src entries. They are made from this machine's
# own apt sources (each "deb" entry's "deb-src" twin), in a private apt
# state that leaves the system's untouched; no archive address is written
# anywhere else.
set -euo pipefail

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
mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/archives/partial" "$work/download"

# deb-src twins of the enabled sources, in both of apt's formats.
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$work/sources.list.d/src.list"
done
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  sed 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$file" >"$work/sources.list.d/$(basename "$file")"
done

apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources.list.d"
  -o Dir::State::Lists="$work/lists" -o Dir::Cache::Archives="$work/archives"
  -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache="" -o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" -qq update
(cd "$work/download" && apt-get "${apt_private[@]}" -qq source --download-only "libdeflate=$version")
dsc=$(ls "$work/download"/libdeflate_*.dsc)
# apt checked the files against the signed index; the .dsc signature adds nothing.
dpkg-source --no-check -x "$dsc" "$work/unpacked" >/dev/null
rm -rf "$target"
mv "$work/unpacked" "$target"
ln -sfn "$target" /usr/src/libdeflate
echo "libdeflate-source: libdeflate $version in $target"
