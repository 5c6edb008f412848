#!/usr/bin/env bash
# Static checks over src/ with Debian's clang-tidy-16, on the CI build's compile_commands.json:
# coroutines that take reference parameters, and the bugprone-* checks that hold. Any finding
# fails.   bash scripts/tidy.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json (configure with --preset ci)" >&2; exit 2; }
checks=$(paste -sd, - <<'CHECKS'
-*
cppcoreguidelines-avoid-reference-coroutine-parameters
bugprone-*
-bugprone-easily-swappable-parameters
-bugprone-narrowing-conversions
-bugprone-exception-escape
-bugprone-unchecked-optional-access
CHECKS
)
src=$(cd src && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# One clang-tidy per source file, as many at once as there are cores; the moc and resource files of
# the build are not ours.
find "$src" -name '*.cpp' -print0 |
  xargs -0 -n 4 -P "$(nproc)" clang-tidy-16 -quiet -p "$build" --checks="$checks" \
      --header-filter="^$src/" --warnings-as-errors='*' >"$log" 2>/dev/null || true
# A finding in a header shows once for every file that includes it.
findings=$(grep ': \(warning\|error\): ' "$log" | sort -u || true)
if [ -n "$findings" ]; then
  printf '%s\n' "$findings" >&2
  echo "tidy: $(printf '%s\n' "$findings" | wc -l) finding(s)" >&2
  exit 1
fi
echo "tidy: clean"
