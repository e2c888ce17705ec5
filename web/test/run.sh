#!/usr/bin/env bash
# The browser test: puppeteer-core (npm, kept in the web cache) drives Debian's chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
CACHE=${SPINRACE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/spinrace-web}
NODE_DIR=$CACHE/node
PUPPETEER=24.43.1
if [ ! -f "$NODE_DIR/node_modules/puppeteer-core/package.json" ] ||
  ! grep -q "\"version\": \"$PUPPETEER\"" "$NODE_DIR/node_modules/puppeteer-core/package.json"; then
  mkdir -p "$NODE_DIR"
  # The browser is Debian's; puppeteer-core never downloads one of its own.
  npm install --prefix "$NODE_DIR" --no-audit --no-fund --silent "puppeteer-core@$PUPPETEER"
fi
NODE_PATH=$NODE_DIR/node_modules exec node web/test/browser_test.cjs build/web
