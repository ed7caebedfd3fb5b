# Sourced by the scripts that take files from Debian's source packages
# (tools/libdeflate-source.sh, tools/wlroots-protocols.sh). Needs root.
#
#   debian_source_unpack PACKAGE[=VERSION] DIR
#       fetches that source package (without a version: the newest one the
#       archive has) and unpacks it into DIR, which must not exist yet;
#       prints the version it fetched.
#
# `apt-get source` needs deb-src entries. They are made from this machine's
# own apt sources (each "deb" entry's "deb-src" twin), in a private apt
# state that leaves the system's untouched; no archive address is written
# anywhere else. The function runs in a subshell: its temporary folder goes
# away however it ends.

debian_source_unpack() (
  set -euo pipefail
  local request=$1 dest=$2 package=${1%%=*}
  local work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/archives/partial" "$work/download"

  # deb-src twins of the enabled sources, in both of apt's formats.
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$work/sources.list.d/src.list"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$file" >"$work/sources.list.d/$(basename "$file")"
  done

  local apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources.list.d"
    -o Dir::State::Lists="$work/lists" -o Dir::Cache::Archives="$work/archives"
    -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache="" -o APT::Sandbox::User=root)
  apt-get "${apt_private[@]}" -qq update >&2
  (cd "$work/download" && apt-get "${apt_private[@]}" -qq source --download-only "$request" >&2)
  local dsc
  dsc=$(ls "$work/download/${package}"_*.dsc)
  # apt checked the files against the signed index; the .dsc signature adds nothing.
  dpkg-source --no-check -x "$dsc" "$work/unpacked" >/dev/null
  mkdir -p "$(dirname "$dest")"
  mv "$work/unpacked" "$dest"
  sed -n 's/^Version: //p' "$dsc"
)
