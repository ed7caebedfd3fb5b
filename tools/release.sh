#!/usr/bin/env bash
# Makes every release artifact of the current commit in dist/, from a clean
# build of that commit's own files (its source archive, unpacked in a
# folder of its own), so nothing of the work tree's builds gets in:
#
#   Ombrivel-VERSION-setup.exe     the Windows installer
#   Ombrivel-VERSION-windows.zip   Ombrivel.scr, README.txt, LICENSE.txt
#   ombrivel_VERSION_amd64.deb     the Debian package
#   ombrivel-VERSION.tar.gz        the source (git archive)
#   SHA256SUMS                     over the four
#
# VERSION is the project's version in cmake/version.cmake, its one place,
# asked of CMake (cmake -P), which reads it so for project() too. The same
# commit gives the same bytes, wherever and whenever it is built: every
# time stamp is the commit's (SOURCE_DATE_EPOCH), and the build folder's
# name reaches no file (tools/check-reproducible.sh checks).
#
#   tools/release.sh [--allow-dirty] [--out DIR] [--work DIR]
#
#   --allow-dirty   release the work tree's changes to tracked files too
#                   (untracked files are never taken); without it a tree
#                   with changes is refused
#   --out DIR       where the artifacts go (default: dist/ in the checkout)
#   --work DIR      the folder to build in, kept afterwards (default: a
#                   temporary one, removed)
#
# Exit status: 0 when all are made; 1 when the tree has changes or a step
# failed; 2 for a wrong command line. Needs the packages tools/deps.sh
# installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

usage="usage: tools/release.sh [--allow-dirty] [--out DIR] [--work DIR]"
allow_dirty=0 out=$root/dist work=
while (($#)); do
  case "$1" in
    --allow-dirty) allow_dirty=1 ;;
    --out | --work)
      if (($# < 2)) || [ -z "$2" ]; then echo "release.sh: $1 needs a folder; $usage" >&2; exit 2; fi
      if [ "$1" = --out ]; then out=$2; else work=$2; fi
      shift ;;
    -h | --help) echo "$usage"; exit 0 ;;
    *) echo "release.sh: unknown argument '$1'; $usage" >&2; exit 2 ;;
  esac
  shift
done

say() { echo "release.sh: $*"; }
fail() { echo "release.sh: $*" >&2; exit 1; }

git rev-parse --verify -q HEAD >/dev/null || fail "not in a git checkout with a commit"
# The commit to release: HEAD, or with --allow-dirty HEAD plus the changes
# to tracked files (a commit object of their own, not on any branch).
# Every time stamp of the artifacts is SOURCE_DATE_EPOCH: the
# environment's, otherwise HEAD's commit time (tools/lib/builds.sh); the
# commit of the changes is stamped with it too, so that it is the same
# object each time.
. tools/lib/builds.sh
ombrivel_source_date_epoch "$root" || exit 1
commit=HEAD
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  ((allow_dirty)) || fail "the work tree has changes that are not committed (--allow-dirty releases them)"
  commit=$(GIT_AUTHOR_DATE="@$SOURCE_DATE_EPOCH +0000" GIT_COMMITTER_DATE="@$SOURCE_DATE_EPOCH +0000" \
    git stash create "release.sh: the work tree")
fi
# Untracked files are left out either way; say so when there are some.
[ -z "$(git status --porcelain | grep '^??' || true)" ] || say "untracked files are not released"

version=$(cmake -P cmake/version.cmake) || fail "cmake/version.cmake gives no version"
export TZ=UTC LC_ALL=C
umask 022

if [ -n "$work" ]; then
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
name=ombrivel-$version

say "Ombrivel $version from $(git rev-parse --short "$commit") in $work"
# The source archive: the commit's files under one folder, ordered and
# stamped by git, compressed without a name or time.
git archive --format=tar --prefix="$name/" "$commit" | gzip -9 -n >"$work/$name.tar.gz"
rm -rf "${work:?}/$name"
tar -xzf "$work/$name.tar.gz" -C "$work"
src=$work/$name

# The Linux program and its package, then the Windows product and its
# installer (the cross build takes the native build's packer).
(
  cd "$src"
  ombrivel_build --linux run:ombrivel,linux_docs,layoutpack,mkico --windows i686:Ombrivel,installer
)

deb=ombrivel_${version}_amd64.deb
setup=Ombrivel-$version-setup.exe
zip=Ombrivel-$version-windows.zip
for made in "$src/build/$deb" "$src/build/bin/win-i686/Ombrivel.scr" "$src/build/bin/win-i686/$setup"; do
  [ -f "$made" ] || fail "the build made no $made"
done

# The Windows zip: its three files in a fixed order, each stamped with the
# commit's time, no extra fields (owner, access times).
staging=$work/windows-zip
rm -rf "$staging"
mkdir -p "$staging"
cp "$src/build/bin/win-i686/Ombrivel.scr" "$staging/Ombrivel.scr"
sed 's/$/\r/' "$src/packaging/windows/README.txt" >"$staging/README.txt"
sed 's/$/\r/' "$src/LICENSE" >"$staging/LICENSE.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$staging"/*
rm -f "$work/$zip"
(cd "$staging" && zip -q -X -D -9 "$work/$zip" Ombrivel.scr README.txt LICENSE.txt)

artifacts=("$setup" "$zip" "$deb" "$name.tar.gz")
cp "$src/build/bin/win-i686/$setup" "$src/build/$deb" "$work/$zip" "$work/$name.tar.gz" "$out/"
(cd "$out" && sha256sum "${artifacts[@]}" >SHA256SUMS)
say "made in $out:"
(cd "$out" && ls -l "${artifacts[@]}" SHA256SUMS | awk '{ printf "  %10d  %s\n", $5, $NF }')
