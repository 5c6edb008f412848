#!/usr/bin/env bash
# Fails on a colour written as a literal in a QML or JavaScript file: the views take their colours
# from the theme by name (Theme.indigo, Theme.slate, Theme.line ...; see src/core/theme/app_theme.h).
# A colour of one item only (or the user's own) stays literal on a line that says why, with a
# trailing comment: color: "#0F172A" // literal: the dark ring of the chosen swatch
#   bash scripts/colour_literals.sh [repo-root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
# A quoted #rgb, #rrggbb or #aarrggbb, or a Qt.rgba of hex bytes.
pattern='"#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})"|#[0-9A-Fa-f]{6}\\"|Qt\.rgba\(0x[0-9A-Fa-f]{2} */'
dirs=()
for d in src tools bench; do [[ -d $d ]] && dirs+=("$d"); done
found=$(find "${dirs[@]}" -name build -prune -o -type f \( -name '*.qml' -o -name '*.js' \) -print0 \
    | xargs -0 grep -nE "$pattern" /dev/null | grep -v '// literal:' || true)
if [[ -n "$found" ]]; then
    echo "Colour literals outside the theme (use a Theme token, or end the line with '// literal: <why>'):"
    echo "$found"
    exit 1
fi
echo "No colour literals outside the theme."
