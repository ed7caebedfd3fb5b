#!/usr/bin/env bash
# ombrivel --version and ombrivel-saver --version print the project's
# version, ombrivel --help its usage, each on standard output with status
# 0 and without a window system to show on.
#   gnu_questions.sh OMBRIVEL VERSION
set -uo pipefail
program=$1 version=$2
failed=0
check() {  # check WHAT COMMAND...: status 0, standard output exactly $expected
  local what=$1 status out rc
  shift
  out=$(env -u WAYLAND_DISPLAY -u DISPLAY "$@" 2>/dev/null)
  rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "FAIL: $what: status $rc"; failed=1
  elif [ "$out" != "$expected" ]; then
    printf 'FAIL: %s: printed\n%s\n' "$what" "$out"; failed=1
  else
    echo "ok: $what"
  fi
}
expected="ombrivel (Ombrivel) $version"
check "ombrivel --version" "$program" --version
expected="ombrivel-saver (Ombrivel) $version"
check "ombrivel-saver --version" "$(dirname "$program")/ombrivel-saver" --version
help=$(env -u WAYLAND_DISPLAY -u DISPLAY "$program" --help 2>/dev/null)
rc=$?
if [ "$rc" -ne 0 ] || [ "$(head -n 1 <<<"$help")" != "Usage: ombrivel [/s | /c]" ] || ! grep -q -- '--version' <<<"$help"; then
  printf 'FAIL: ombrivel --help: status %s, printed\n%s\n' "$rc" "$help"; failed=1
else
  echo "ok: ombrivel --help"
fi
exit "$failed"
