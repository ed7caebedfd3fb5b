#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to a full test run: installs the
# packages, checks the formatting, builds every configuration, runs the
# static checks (clang-tidy) and every
# test: the sanitizer build of the suite, short fuzzing runs, valgrind on
# full scenario runs, the release built twice to the same bytes
# (check-reproducible.sh), and last the whole suite of the release build (unit
# tests, PNG conformance, program scenarios, end-to-end tests under Xvfb and
# Wine, static checks of the Windows program). Run it before a commit lands.
#
#   tools/test.sh           the full run (about 35 minutes)
#   tools/test.sh --quick   the loop while working: the release build of
#                           build/ only (no Windows builds, no package) and
#                           its unit and scenario tests (the `unit` test
#                           preset); no formatting check, end-to-end tests,
#                           sanitizers, fuzzing or valgrind
#
# Each configuration is a preset of CMakePresets.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
quick=0
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: tools/test.sh [--quick]" >&2; exit 2 ;;
esac
jobs=$(nproc)
# Each step says how long it took, so a slow one shows in the log.
step() {
  local start=$SECONDS
  "$@"
  echo "test.sh: '$*' took $((SECONDS - start)) s"
}
quiet() { "$@" >/dev/null; }

if ((quick)); then
  # Only what the Linux build and its tests need; quick when all is installed.
  step bash tools/deps.sh --quick
  step quiet cmake --preset release
  step cmake --build --preset release -j"$jobs"
  step ctest --preset unit -j"$jobs"
  echo "test.sh --quick: passed in $SECONDS s (the full tools/test.sh before a commit lands)"
  exit 0
fi

step bash tools/deps.sh
step bash tools/check-format.sh
step bash tools/build.sh
step bash tools/check-tidy.sh
step bash tools/check-sanitizers.sh
step bash tools/check-fuzz.sh "${OMBRIVEL_FUZZ_SECONDS:-20}"
step bash tools/check-valgrind.sh
# The release built twice gives the same bytes (the work tree's changes
# to tracked files included, so that a change is checked before it lands).
step bash tools/check-reproducible.sh --allow-dirty
# Unit, scenario and package tests in parallel; then the end-to-end tests in
# real windows one at a time (they watch a one-second splash on a real clock).
step ctest --preset no-e2e -j"$jobs"
step ctest --preset e2e
