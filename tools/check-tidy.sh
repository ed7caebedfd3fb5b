#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy over the programs, their tools and
# benchmarks, as the release build compiles them (build/compile_commands.json;
# tools/build.sh or `cmake --preset release` makes it). Fails on any warning.
#   check-tidy.sh          the program, tools and benchmarks
#   check-tidy.sh --all    the tests as well (about four minutes more)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -f build/compile_commands.json ] || cmake --preset release >/dev/null
folders='base|bench|idle|layout|Ombrivel|png|resources|tools|ui|Unit1|Unit5'
[ "${1:-}" = --all ] && folders="$folders|tests"
# Generated sources (the build tree) are not ours to check.
if ! run-clang-tidy -p build -quiet -j"$(nproc)" "^$root/($folders)/" >build/tidy.log 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' build/tidy.log | grep -E '(warning|error): ' | sort -u >&2
  echo "check-tidy: warnings above (the whole output is in build/tidy.log)" >&2
  exit 1
fi
echo "check-tidy: no warning"
