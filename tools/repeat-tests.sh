#!/usr/bin/env bash
# Runs the whole test suite of build/ again and again, as tools/test.sh runs
# it (unit and scenario tests in parallel, then the end-to-end tests one at a
# time: the test presets no-e2e and e2e), and stops at the first run that
# fails: a test that fails once in N runs is a test to fix.
#
#   tools/repeat-tests.sh [RUNS] [--load]
#
# RUNS defaults to 10. With --load one core is kept busy by a compile of the
# project's own sources running beside the suite, for every run.
# Each run's output goes to build/repeat/run-K.log; the last line says how
# many runs in a row passed. Needs a finished tools/build.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

runs=10
load=0
for arg in "$@"; do
  case "$arg" in
    --load) load=1 ;;
    ''|*[!0-9]*) echo "usage: tools/repeat-tests.sh [RUNS] [--load]" >&2; exit 2 ;;
    *) runs=$arg ;;
  esac
done
[ -f build/CTestTestfile.cmake ] || { echo "repeat-tests: no build/ yet; run tools/build.sh first" >&2; exit 2; }

logs=build/repeat
mkdir -p "$logs"

loader=
stop_load() { [ -n "$loader" ] && kill -- "-$loader" 2>/dev/null; loader=; }
trap stop_load EXIT
if [ "$load" = 1 ]; then
  # A compile of the project in a scratch tree, again and again, on one core.
  set -m
  (
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cmake --preset release -B "$scratch" >/dev/null
    while :; do
      cmake --build "$scratch" -j1 >/dev/null 2>&1 || true
      cmake --build "$scratch" --target clean >/dev/null 2>&1 || true
    done
  ) &
  loader=$!
  set +m
fi

jobs=$(nproc)
for ((k = 1; k <= runs; k++)); do
  log="$logs/run-$k.log"
  start=$(date +%s)
  if ctest --preset no-e2e -j"$jobs" >"$log" 2>&1 &&
     ctest --preset e2e >>"$log" 2>&1; then
    echo "run $k: passed in $(( $(date +%s) - start )) s"
  else
    echo "run $k: FAILED after $(( $(date +%s) - start )) s (see $log):"
    grep -E '^\s*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess)' "$log" | sed 's/^/  /' || true
    echo "$((k - 1)) runs in a row passed"
    exit 1
  fi
done
echo "$runs runs in a row passed$([ "$load" = 1 ] && echo ', under load')"
