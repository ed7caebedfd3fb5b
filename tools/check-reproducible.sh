#!/usr/bin/env bash
# Builds the current commit twice through tools/release.sh, side by side
# and started apart, in two folders whose names differ (in length too),
# and checks that both give the same bytes: every release artifact, and the
# programs they are made of (build/bin/ombrivel, the 32-bit Ombrivel.scr, and the
# x86-64 Ombrivel.scr that the tests run, built beside them).
#
#   tools/check-reproducible.sh [--allow-dirty] [--keep]
#
#   --allow-dirty   as tools/release.sh: take the changes to tracked files too
#   --keep          keep both builds (their folder is printed) to look into
#                   what differs, with cmp -l or diffoscope
#
# Exit status: 0 when everything is the same; 1 when something differs or
# a build failed; 2 for a wrong command line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. tools/lib/builds.sh

usage="usage: tools/check-reproducible.sh [--allow-dirty] [--keep]"
release_args=() keep=0
for arg in "$@"; do
  case "$arg" in
    --allow-dirty) release_args+=(--allow-dirty) ;;
    --keep) keep=1 ;;
    *) echo "check-reproducible.sh: unknown argument '$arg'; $usage" >&2; exit 2 ;;
  esac
done

base=$(mktemp -d)
# The builds run in the background, each in a process group of its own:
# ended early (an interrupt, a hangup, a failure), the script ends them,
# the compilers with them, and waits until they are gone before it removes
# their folder.
builds=()
stop_builds() {
  local pid tries
  for pid in "${builds[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  for pid in "${builds[@]}"; do
    wait "$pid" 2>/dev/null || true
    for ((tries = 0; tries < 100; tries++)); do
      kill -0 -- "-$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
  done
  builds=()
}
if ((keep)); then
  echo "check-reproducible.sh: the two builds are kept in $base"
  trap stop_builds EXIT
else
  trap 'stop_builds; rm -rf "$base"' EXIT
fi
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

works=("$base/one/w" "$base/two/a-longer-folder-name")
# One build: the release, then the x86-64 build in the same unpacked source.
build() {  # build INDEX
  local i=$1 start=$SECONDS
  bash tools/release.sh "${release_args[@]}" --out "$base/dist-$i" --work "${works[$i]}" || return 1
  (cd "${works[$i]}"/ombrivel-*/ && ombrivel_build --windows x86_64:Ombrivel) || return 1
  echo "check-reproducible.sh: build $((i + 1)) in ${works[$i]}: $((SECONDS - start)) s" >&2
}
start_build() {  # start_build INDEX: in the background, its log in $base
  set -m  # a process group of its own
  build "$1" >"$base/build-$1.log" 2>&1 &
  set +m
  builds+=($!)
}
# The two run side by side, the second started a few seconds after the
# first: a time of day that reached a file would differ between them.
start_build 0
sleep 5
start_build 1
status=0
wait "${builds[1]}" || status=$((status | 2))
wait "${builds[0]}" || status=$((status | 1))
builds=()
for i in 0 1; do
  if ((status & (1 << i))); then
    tail -n 30 "$base/build-$i.log" >&2
    echo "check-reproducible.sh: build $((i + 1)) failed" >&2
  else
    tail -n 1 "$base/build-$i.log"
  fi
done
((status == 0)) || exit 1

compared=0 differ=0
compare() {  # compare NAME FILE-OF-BUILD-1 FILE-OF-BUILD-2
  compared=$((compared + 1))
  if [ ! -f "$2" ] || [ ! -f "$3" ]; then
    echo "MISSING: $1"; differ=$((differ + 1))
  elif cmp -s "$2" "$3"; then
    echo "same: $1 ($(stat -c %s "$2") bytes, sha256 $(sha256sum "$2" | cut -c1-16))"
  else
    echo "DIFFERS: $1 ($(cmp "$2" "$3" | head -n 1))"; differ=$((differ + 1))
  fi
}
for file in "$base/dist-0"/*; do
  compare "dist/$(basename "$file")" "$file" "$base/dist-1/$(basename "$file")"
done
for program in build/bin/ombrivel build/bin/win-i686/Ombrivel.scr build/bin/win-x86_64/Ombrivel.scr; do
  compare "$program" "${works[0]}"/ombrivel-*/"$program" "${works[1]}"/ombrivel-*/"$program"
done
if ((differ)); then
  echo "check-reproducible.sh: $differ of $compared files differ between the two builds"
  ((keep)) || echo "check-reproducible.sh: run it again with --keep, and compare them with cmp -l or diffoscope"
  exit 1
fi
echo "check-reproducible.sh: all $compared files are the same in both builds"
