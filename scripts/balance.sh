#!/usr/bin/env bash
# Measures each stage's difficulty with the autoplay bot: every stage played RACES times from
# each of SEEDS seeds, at the default skill and at skill 0. Prints the player's win rate and the
# mean, 95th-percentile and longest race per stage.
#   scripts/balance.sh [RACES=60] [SEEDS="1 2 3"] [JOBS=6]    (STAGES="5 6 7": only those)
set -euo pipefail
cd "$(dirname "$0")/.."
races=${1:-60}
seeds=${2:-"1 2 3"}
jobs=${3:-6}
bin=${SPINRACE:-build/dev/spinrace}
stages=${STAGES:-$("$bin" --validate >/dev/null && seq 1 "$(grep -c '"Stages/' assets/Stages/StageList.json)")}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for skill in default 0; do
  for stage in $stages; do
    for seed in $seeds; do
      echo "$skill $stage $seed"
    done
  done
done | xargs -P "$jobs" -n 3 sh -c '
  skillArg=""; [ "$0" = default ] || skillArg="--skill $0"
  "'"$bin"'" --headless --autoplay --stage "$1" --repeat-stage --races '"$races"' --seed "$2" \
    $skillArg --data-dir "'"$out"'/data-$0-$1-$2" 2>/dev/null | grep "^race " > "'"$out"'/$0-$1-$2.txt" || true'
printf "%-8s %5s %6s %6s %8s %8s %8s %8s\n" skill stage races won "win %" "mean s" "p95 s" "max s"
for skill in default 0; do
  for stage in $stages; do
    cat "$out/$skill-$stage-"*.txt | awk -v skill="$skill" -v stage="$stage" '
      { n++; if ($0 ~ /winner Player/) w++; if ($0 ~ /not finished/) bad++
        for (i = 1; i <= NF; i++) if ($(i) == "s,") { t += $(i-1); s[n] = $(i-1) + 0; if ($(i-1) > m) m = $(i-1) } }
      END { for (i = 2; i <= n; i++) { v = s[i]; for (j = i - 1; j >= 1 && s[j] > v; j--) s[j+1] = s[j]; s[j+1] = v }
            k = int(0.95 * n + 0.999999); if (k < 1) k = 1
            printf "%-8s %5d %6d %6d %7.1f%% %8.1f %8.1f %8.1f%s\n", skill, stage, n, w, 100*w/n, t/n, s[k], m,
            bad ? "  UNFINISHED " bad : "" }'
  done
done
