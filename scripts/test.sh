#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test (the README's test command):
# the whole suite in the `ci` build, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
# On a machine with fewer than four cores the plain pass is left out, so the run stays well within
# CI's time; the sanitizer pass runs the whole suite either way.
# ORVINTA_SKIP_SANITIZERS=1 leaves the sanitizer pass out (a quick local check).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
# A compiler cache, where there is one, makes a second run on the same machine quick.
if command -v ccache >/dev/null 2>&1; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
export QTEST_DISABLE_STACK_DUMP=1
jobs=$(nproc)
sanitize=1
[[ "${ORVINTA_SKIP_SANITIZERS:-0}" == 1 ]] && sanitize=0
if [[ $sanitize == 0 || $jobs -ge 4 ]]; then
    cmake --preset ci
    cmake --build --preset ci --parallel "$jobs"
    ctest --preset ci --parallel "$jobs"
fi
if [[ $sanitize == 1 ]]; then
    cmake --preset asan
    cmake --build --preset asan --parallel "$jobs"
    ctest --preset asan --parallel "$jobs"
fi
