#!/usr/bin/env bash
# The whole test suite (but the end-to-end tests in real windows) built with
# AddressSanitizer and UndefinedBehaviorSanitizer, in build/asan: the
# `sanitize` presets of CMakePresets.json (which set ASAN_OPTIONS and
# UBSAN_OPTIONS for the build and the tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$(nproc)"
ctest --preset sanitize -j"$(nproc)"
