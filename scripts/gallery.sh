#!/usr/bin/env bash
# Builds and renders the gallery (tools/gallery/items.txt) to PNG files: light and dark, 1280x800
# and 700x900.   bash scripts/gallery.sh [out-dir] [--only <name>]...   (in any order)
# Fails, naming the item, when a render crashes or logs a QML warning or error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/gallery
only=()
while [ $# -gt 0 ]; do
  case "$1" in
    --only)
      [ $# -ge 2 ] || { echo "gallery.sh: --only needs an item name" >&2; exit 2; }
      only+=(--only "$2"); shift 2 ;;
    --only=*) only+=(--only "${1#--only=}"); shift ;;
    -*) echo "gallery.sh: unknown option $1 (usage: gallery.sh [out-dir] [--only <name>]...)" >&2; exit 2 ;;
    *) out=$1; shift ;;
  esac
done
cd "$root"
# The CI build serves: the gallery needs no debug build of its own.
[ -f build/ci/build.ninja ] || cmake --preset ci
cmake --build build/ci -j3 --target orvinta-gallery orvinta-standin
api=()
standin=build/ci/tools/standin/orvinta-standin
if [ -x "$standin" ]; then
  password="gallery-$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
  # A free port of its own: several checkouts may render at once on one machine.
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  ORVINTA_STANDIN_DEMO_PASSWORD=$password "$standin" --port "$port" >/dev/null &
  standin_pid=$!
  trap 'kill "$standin_pid" 2>/dev/null || true' EXIT
  sleep 1
  # The password travels in the environment, not on a command line other users can read.
  export ORVINTA_GALLERY_PASSWORD=$password
  api=(--api "http://127.0.0.1:$port" --login demo@orvinta.test)
fi
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1400x1000x24" \
  build/ci/tools/gallery/orvinta-gallery --items tools/gallery/items.txt --out "$out" "${api[@]}" "${only[@]}"
