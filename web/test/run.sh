#!/usr/bin/env bash
# The browser tests: puppeteer-core (npm, kept in the web cache) drives Debian's chromium and
# Firefox ESR; WebKitGTK goes through its own WebDriver (web/test/webdriver.cjs).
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
export NODE_PATH=$NODE_DIR/node_modules
status=0
node web/test/browser_test.cjs build/web || status=1
# Firefox has WebGL only in a window, so the engines run on a virtual screen where there is one.
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" node web/test/engines_test.cjs build/web || status=1
else
  echo "engines: no xvfb-run; Firefox and WebKitGTK are skipped"
  node web/test/engines_test.cjs build/web --engines=chromium || status=1
fi
exit $status
