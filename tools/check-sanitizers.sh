#!/usr/bin/env bash
# The whole test suite (but the end-to-end tests in real windows) built with
# AddressSanitizer and UndefinedBehaviorSanitizer, in build/asan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIVEL_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j"$(nproc)" -LE "e2e|package"
