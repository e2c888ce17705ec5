#!/usr/bin/env bash
# Soak run: the bot plays 200 whole races headless in one process, on a fresh data directory.
# Reports the process's peak memory after race 10 and after race 200 and fails when it grew by
# 1 MiB or more, when a race did not finish, or when the game logged an error.
#
#   scripts/soak.sh [path/to/spinrace] [races]
#
# Without a path it builds the release preset first. SEED=N picks another seed (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${1:-}"
races="${2:-200}"
seed="${SEED:-1}"
if [ -z "$bin" ]; then
  bash scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target spinrace
  bin=build/release/spinrace
fi
if [ "$races" -lt 10 ]; then
  echo "soak: needs at least 10 races" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/out.txt"
err="$work/err.txt"

status=0
"$bin" --headless --autoplay --races "$races" --seed "$seed" --memory-every 10 \
  --data-dir "$work/data" >"$out" 2>"$err" || status=$?

peak_at() {
  sed -n "s/^memory after race $1: peak \([0-9]*\) KiB.*/\1/p" "$out"
}
heap_at() {
  sed -n "s/^memory after race $1: .*heap in use \([0-9]*\) KiB.*/\1/p" "$out"
}
early="$(peak_at 10)"
late="$(peak_at "$((races / 10 * 10))")"

grep '^summary:' "$out" || true
echo "peak memory after race 10: ${early:-?} KiB (heap in use $(heap_at 10) KiB)"
echo "peak memory after race $((races / 10 * 10)): ${late:-?} KiB (heap in use $(heap_at "$((races / 10 * 10))") KiB)"

fail=0
if [ "$status" -ne 0 ]; then
  echo "soak: the game exited with $status" >&2
  tail -n 5 "$out" >&2
  fail=1
fi
if grep -q '^\[error\]' "$err" "$out"; then
  echo "soak: error lines:" >&2
  grep -h '^\[error\]' "$err" "$out" | head -n 10 >&2
  fail=1
fi
if [ -z "$early" ] || [ -z "$late" ]; then
  echo "soak: no memory report" >&2
  fail=1
else
  growth=$((late - early))
  echo "growth: ${growth} KiB"
  if [ "$growth" -ge 1024 ]; then
    echo "soak: peak memory grew by 1 MiB or more" >&2
    fail=1
  fi
fi
[ "$fail" -eq 0 ] && echo "soak: OK"
exit "$fail"
