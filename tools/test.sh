#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to a full test run: installs the
# packages, builds every configuration and runs every test: the sanitizer
# build of the suite, short fuzzing runs, valgrind on full scenario runs, and
# last the whole suite of the release build (unit tests, PNG conformance,
# program scenarios, end-to-end tests under Xvfb and Wine, static checks of
# the Windows program).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Each step says how long it took, so a slow one shows in the log.
step() {
  local start=$SECONDS
  "$@"
  echo "test.sh: '$*' took $((SECONDS - start)) s"
}
step bash tools/deps.sh
step bash tools/build.sh
step bash tools/check-sanitizers.sh
step bash tools/check-fuzz.sh "${OMBRIVEL_FUZZ_SECONDS:-20}"
step bash tools/check-valgrind.sh
# Unit and scenario tests in parallel; then the end-to-end tests in real
# windows one at a time (they watch a one-second splash on a real clock).
step ctest --test-dir build --output-on-failure -j"$(nproc)" -LE e2e
step ctest --test-dir build --output-on-failure -L e2e
