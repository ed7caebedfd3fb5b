#!/bin/sh
# pngdump's contract: RGBA8 on stdout and exit 0 for a good file; exactly one
# "pngdump: FILE: reason" line on stderr, nothing on stdout and exit 1 for a
# bad or missing file; a usage line and exit 2 without a file.
set -u
pngdump=$1
shared=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

good="$shared/pngsuite/basn6a08.png"   # 32 x 32 RGBA
"$pngdump" "$good" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || fail "good file: exit $rc"
[ "$(wc -c <"$tmp/out")" -eq $((32 * 32 * 4)) ] || fail "good file: $(wc -c <"$tmp/out") bytes on stdout"
[ ! -s "$tmp/err" ] || fail "good file: stderr not empty"
sha=$(sha256sum "$tmp/out" | cut -d' ' -f1)
expected=$(awk -F'\t' '$1 == "basn6a08.png" { print $4 }' "$shared/pngsuite/reference.tsv")
[ -n "$expected" ] && [ "$sha" = "$expected" ] || fail "good file: pixels differ from the reference"

for bad in "$shared/pngsuite/xcsn0g01.png" "$tmp/does-not-exist.png"; do
  "$pngdump" "$bad" >"$tmp/out" 2>"$tmp/err"; rc=$?
  [ "$rc" -eq 1 ] || fail "$bad: exit $rc, wanted 1"
  [ ! -s "$tmp/out" ] || fail "$bad: stdout not empty"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$bad: stderr has $(wc -l <"$tmp/err") lines"
  case "$(cat "$tmp/err")" in
    "pngdump: $bad: "?*) ;;
    *) fail "$bad: stderr is '$(cat "$tmp/err")'" ;;
  esac
done

"$pngdump" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 2 ] || fail "no argument: exit $rc, wanted 2"
grep -qi usage "$tmp/err" || fail "no argument: no usage line"
"$pngdump" a b >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "two arguments: exit $rc, wanted 2"
echo "pngdump contract holds"
