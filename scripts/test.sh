#!/usr/bin/env bash
# Builds everything and runs every test: the browser build and its tests in chromium, Firefox ESR
# and WebKitGTK (skipped with a note where the toolchain or an engine cannot be installed), then
# CTest, ending with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
web=0
bash scripts/web.sh --test || web=$?
if [ "$web" -eq 77 ]; then
  echo "Browser build and test SKIPPED: emscripten or chromium cannot be installed here"
  web=0
elif [ "$web" -ne 0 ]; then
  echo "Browser build or test FAILED (exit $web)"
fi
ctest --test-dir build/dev --output-on-failure --timeout 600 -j "$(nproc)"
exit "$web"
