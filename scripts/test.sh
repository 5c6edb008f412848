#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test (the README's test command):
# once in the optimised build, then again under
# AddressSanitizer and UndefinedBehaviorSanitizer
# (the `asan` preset; ORVINTA_SANITIZERS=0 leaves that pass out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
# A compiler cache, where there is one, makes a second run on the same machine quick.
if command -v ccache >/dev/null 2>&1; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
export QTEST_DISABLE_STACK_DUMP=1
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci --parallel "$jobs"
# Static checks over src/ and its headers, on the ci build's compile commands; any finding fails.
bash scripts/tidy.sh build/ci
ctest --preset ci --parallel "$jobs"
if [[ "${ORVINTA_SANITIZERS:-1}" != 0 ]]; then
    cmake --preset asan
    cmake --build --preset asan --parallel "$jobs"
    ctest --preset asan --parallel "$jobs"
fi
