#!/bin/sh
# pngdump's contract: RGBA8 on stdout and exit 0 for a good file; exactly one
# "pngdump: FILE: reason" line on stderr, nothing on stdout and exit 1 for a
# bad or missing file; a usage line and exit 2 without a file. The files come
# from the generated matrix (png_matrix_writer), libpng's pixels the reference.
set -u
pngdump=$1
writer=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$writer" "$tmp/matrix" >/dev/null || fail "png_matrix_writer failed"
for name in c6-d8-i0-13x11-f0 c3-d2-i1-37x7-f4-plte4 c0-d16-i1-5x3-f2; do
  good="$tmp/matrix/$name.png"
  row=$(awk -F'\t' -v f="$name.png" '$1 == f' "$tmp/matrix/reference.tsv")
  [ -n "$row" ] || fail "$name: not in the matrix"
  width=$(echo "$row" | cut -f2); height=$(echo "$row" | cut -f3); expected=$(echo "$row" | cut -f4)
  "$pngdump" "$good" >"$tmp/out" 2>"$tmp/err"; rc=$?
  [ "$rc" -eq 0 ] || fail "$name: exit $rc"
  [ "$(wc -c <"$tmp/out")" -eq $((width * height * 4)) ] || fail "$name: $(wc -c <"$tmp/out") bytes on stdout"
  [ ! -s "$tmp/err" ] || fail "$name: stderr not empty"
  sha=$(sha256sum "$tmp/out" | cut -d' ' -f1)
  [ "$sha" = "$expected" ] || fail "$name: pixels differ from libpng's"
done

for bad in "$tmp/matrix/damaged/palette/3PLTE-data0-crc-stale.png" "$tmp/matrix/damaged/rgb16/zlib-adler-wrong.png" \
           "$tmp/does-not-exist.png"; do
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
