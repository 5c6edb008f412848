#!/usr/bin/env bash
# Static checks over src/ with Debian's clang-tidy-16, on the CI build's compile_commands.json:
# coroutines that take reference parameters, and the bugprone-* checks that hold, in the sources
# and in our headers. Any finding fails, and so does a clang-tidy that could not run or crashed.
#   bash scripts/tidy.sh [build-dir]      (TIDY_JOBS=n runs n at once; all cores by default)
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
errors=$(mktemp)
trap 'rm -f "$log" "$errors"' EXIT
# One clang-tidy per source file, as many at once as there are cores; the moc and resource files of
# the build are not ours. xargs answers 123 when some file had findings; 124 and up mean a
# clang-tidy was killed or could not start.
status=0
find "$src" -name '*.cpp' -print0 |
  xargs -0 -n 4 -P "${TIDY_JOBS:-$(nproc)}" clang-tidy-16 -quiet -p "$build" --checks="$checks" \
      --header-filter="^$src/" --warnings-as-errors='*' >"$log" 2>"$errors" || status=$?
if [ "$status" -ge 124 ]; then
  tail -n 20 "$errors" >&2
  echo "tidy: clang-tidy did not finish (xargs status $status)" >&2
  exit 1
fi
# A finding in a header shows once for every file that includes it.
findings=$(grep ': \(warning\|error\): ' "$log" | sort -u || true)
if [ -n "$findings" ]; then
  printf '%s\n' "$findings" >&2
  echo "tidy: $(printf '%s\n' "$findings" | wc -l) finding(s)" >&2
  exit 1
fi
echo "tidy: clean"
