#!/usr/bin/env bash
# Builds one libFuzzer target with clang and runs it for a while.
#
#   fuzz/run.sh TARGET SECONDS        e.g. fuzz/run.sh png_fuzzer 600
#
# The seed corpus is fuzz/corpus/<name>/ (name = TARGET without "_fuzzer");
# new inputs go to a temporary folder that is removed afterwards, crashes and
# other findings to fuzz-out/ (not tracked). BUILD_DIR picks the build folder
# (default build/clang-fuzz).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 TARGET SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${BUILD_DIR:-build/clang-fuzz}
name=${target%_fuzzer}
corpus="$root/fuzz/corpus/$name"

# clang with libFuzzer, ASan and UBSan: the clang-fuzz preset of CMakePresets.json.
cmake --preset clang-fuzz -B "$build" >/dev/null
cmake --build "$build" --target "$target" -j2

mkdir -p "$root/fuzz-out"
new_inputs=$(mktemp -d)
trap 'rm -rf "$new_inputs"' EXIT
"$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$root/fuzz-out/$target-" "$new_inputs" "$corpus"
