#!/usr/bin/env bash
# wlroots' own Wayland protocols (the layer shell, the virtual pointer and
# the other wlr-*.xml), which no Debian binary package installs, from
# Debian's source package of wlroots: the version of the libwlroots this
# machine has, or, with none installed, the newest the archive offers.
# Installed in /usr/src/wlroots-protocols-VERSION with
# /usr/src/wlroots-protocols pointing at it (cmake/wayland_protocols.cmake
# looks there). Idempotent; run by tools/deps.sh. Needs root.
# tools/debian-source.sh fetches the package.
set -euo pipefail
. "$(dirname "$0")/debian-source.sh"

readonly link=/usr/src/wlroots-protocols
readonly needed=(wlr-layer-shell-unstable-v1.xml wlr-virtual-pointer-unstable-v1.xml)

complete() {
  local file
  for file in "${needed[@]}"; do [ -f "$1/$file" ] || return 1; done
}

# The source version of an installed binary package built from wlroots.
installed=$(dpkg-query -W -f='${db:Status-Abbrev}|${source:Package}|${source:Version}\n' 2>/dev/null |
  awk -F'|' '$1 ~ /^ii/ && $2 == "wlroots" { print $3 }' | sort -V | tail -n1)

if [ -n "$installed" ]; then
  target=$link-${installed%%-*}
  if complete "$target"; then
    ln -sfn "$target" "$link"
    exit 0
  fi
  request="wlroots=$installed"
elif complete "$link"; then
  exit 0  # wlroots is not installed: the protocols already here will do
else
  request=wlroots
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(debian_source_unpack "$request" "$work/wlroots")
target=$link-${version%%-*}
shopt -s nullglob
files=("$work/wlroots/protocol"/wlr-*.xml)
complete "$work/wlroots/protocol" || {
  echo "wlroots-protocols: wlroots $version lacks one of ${needed[*]}" >&2
  exit 1
}
rm -rf "$target"
install -d "$target"
install -m 644 "${files[@]}" "$target/"
ln -sfn "$target" "$link"
echo "wlroots-protocols: ${#files[@]} protocols of wlroots $version in $target"
