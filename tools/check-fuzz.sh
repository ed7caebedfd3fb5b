#!/usr/bin/env bash
# A short run of every fuzz target on its seed corpus (fuzz/run.sh builds
# them with clang in build/clang-fuzz: the clang-fuzz preset of
# CMakePresets.json). SECONDS per target, 20 by default.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-20}
for target in png_fuzzer layout_fuzzer args_fuzzer; do
  echo "== $target, $seconds s"
  bash fuzz/run.sh "$target" "$seconds" 2>&1 | grep -E "^(#[0-9]+ +DONE|Done|INFO: Loaded|==[0-9]+==ERROR|SUMMARY)" || true
  # run.sh exits non-zero on a finding; the pipeline hides that, so check the artifacts
  if ls fuzz-out/"$target"-* >/dev/null 2>&1; then
    echo "$target found a problem: $(ls fuzz-out/"$target"-*)" >&2
    exit 1
  fi
done
