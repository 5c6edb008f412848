#!/usr/bin/env bash
# Installs the build into a throw-away prefix: the executable, its menu entry and its icons
# must be there, the entry must validate, and the installed program must start and keep running.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/orvinta share/applications/orvinta.desktop share/icons/hicolor/scalable/apps/orvinta.svg; do
  [ -e "$prefix/$f" ] || { echo "missing: $f"; exit 1; }
done
for s in 16 32 48 64 128 256; do
  [ -e "$prefix/share/icons/hicolor/${s}x${s}/apps/orvinta.png" ] || { echo "missing: ${s}x${s} icon"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/orvinta.desktop"
export HOME="$prefix/home" XDG_RUNTIME_DIR="$prefix/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
set +e
timeout 6 "$prefix/bin/orvinta"
rc=$?
set -e
# 124: still running when the time was up, as a program with a window should be.
[ "$rc" -eq 124 ] || { echo "the installed program ended on its own with $rc"; exit 1; }
echo "installed and started"
