#!/usr/bin/env bash
# Builds and starts the game: a window where there is a display, the headless race otherwise.
# Extra arguments go to the game (see `build/release/spinrace --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target spinrace
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/spinrace "$@"
fi
exec build/release/spinrace --headless "$@"
