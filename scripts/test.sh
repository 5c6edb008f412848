#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test (the README's test command).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
cmake --preset ci
cmake --build --preset ci --parallel "$(nproc)"
export QTEST_DISABLE_STACK_DUMP=1
ctest --preset ci --parallel "$(nproc)"
