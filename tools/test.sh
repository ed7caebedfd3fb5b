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
bash tools/deps.sh
bash tools/build.sh
bash tools/check-sanitizers.sh
bash tools/check-fuzz.sh "${OMBRIVEL_FUZZ_SECONDS:-20}"
bash tools/check-valgrind.sh
# Unit and scenario tests in parallel; then the end-to-end tests in real
# windows one at a time (they watch a one-second splash on a real clock).
ctest --test-dir build --output-on-failure -j"$(nproc)" -LE e2e
ctest --test-dir build --output-on-failure -L e2e
