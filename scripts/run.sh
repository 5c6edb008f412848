#!/usr/bin/env bash
# Sets up a fresh machine, builds the client and the local stand-in of the service,
# starts the stand-in on 127.0.0.1:8787, runs the client against it, stops the stand-in on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
cmake --preset dev
cmake --build --preset dev --parallel "$(nproc)"

build/dev/tools/standin/orvinta-standin --port 8787 &
standin_pid=$!
trap 'kill "$standin_pid" 2>/dev/null || true' EXIT INT TERM
sleep 0.5

if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  build/dev/src/orvinta
else
  # The secure store needs a session bus and an unlocked keyring: start private ones.
  dbus-run-session -- bash -c \
    'printf orvinta | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; build/dev/src/orvinta'
fi
