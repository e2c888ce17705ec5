#!/usr/bin/env bash
# Builds everything and runs every test (CTest), ending with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --test-dir build/dev --output-on-failure --timeout 600 -j "$(nproc)"
