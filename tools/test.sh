#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to a full test run:
# installs the packages, builds every configuration, runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/deps.sh
bash tools/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
