#!/bin/sh
# The command line's refusals and exit codes: each case runs the game and checks its exit code
# and one line of its output. Usage: command_line.sh SPINRACE WORK_DIR ASSETS
game="$1"
work="$2"
assets="$3"
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0

# expect CODE TEXT ARGS...: exit code CODE, and TEXT somewhere in stdout or stderr.
expect() {
  code="$1"
  text="$2"
  shift 2
  "$@" >"$work/out" 2>&1
  got=$?
  if [ "$got" != "$code" ] || ! grep -qF -- "$text" "$work/out"; then
    echo "FAIL: $* -> exit $got (wanted $code with \"$text\")"
    sed 's/^/    /' "$work/out" | head -5
    failures=$((failures + 1))
  fi
  # One line per refusal: no 309-digit bounds.
  if [ "$code" = 2 ] && [ "$(head -1 "$work/out" | wc -c)" -gt 160 ]; then
    echo "FAIL: $* -> the message is too long: $(head -1 "$work/out" | cut -c1-80)..."
    failures=$((failures + 1))
  fi
}

data="--data-dir $work/data"
expect 0 "Exit codes: 0 done" "$game" --help
expect 2 'expected a whole number from 0 to 18446744073709551615, found "-1"' "$game" --headless --seed -1
expect 2 'found "18446744073709551616"' "$game" --headless --seed 18446744073709551616
expect 2 'expected a number from 0 to 1, found "nan"' "$game" --headless --autoplay --skill nan
expect 2 'expected a whole number from 0 to 2147483647, found "-1"' "$game" --headless --frames -1
expect 2 'found "1e400"' "$game" --headless --frames 1e400
expect 2 "--races requires --autoplay" "$game" --headless --races 2
expect 2 "--skill requires --autoplay" "$game" --headless --skill 0.5
expect 2 "--headless excludes --screenshot" "$game" --headless --screenshot abc
expect 2 "expected FRAME:PATH" "$game" --screenshot abc
expect 2 "after the last frame (10)" "$game" --frames 10 --screenshot 20:"$work/x.png"
expect 2 "there are" "$game" --headless --stage 99 $data/stage
# Refused before anything is made for the run.
[ -e "$work/data/stage" ] && { echo "FAIL: --stage 99 made the data folder"; failures=$((failures + 1)); }
expect 2 "--data-dir: expected a path, found an empty one" "$game" --headless --frames 1 --data-dir ""
expect 2 "--schema: expected a path, found an empty one" "$game" --schema ""
expect 2 "leaves less than half of the 540x960 screen" "$game" --headless --frames 1 --safe-area 5000,5000,5000,5000 $data/inset
expect 2 "leaves less than half of the 960x540 screen" "$game" --headless --frames 1 --window 960x540 --safe-area 0,0,300,200 $data/inset
expect 0 "frames: 1 simulated" "$game" --headless --frames 1 --window 960x540 --safe-area 100,100,200,200 $data/inset
expect 0 "frames: 30 simulated" "$game" --headless --frames 30 $data/frames

# --frames bounds an autoplay run too, mid-race if need be.
expect 0 "stopped at the frame limit" "$game" --headless --autoplay --seed 1 --frames 300 $data/limit

# No save could be written in the whole run: the data folder is a file.
: >"$work/file"
expect 3 "progress of this run could not be saved" "$game" --headless --autoplay --races 1 --seed 1 --data-dir "$work/file/data"

# A screenshot that cannot be written (in a window or not).
# (Mesa keeps allocations it never frees: the leak checker of a sanitizer build is off here.)
expect 4 "Screenshot: cannot write" env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "$game" --frames 3 --screenshot 2:"$work/none/x.png" $data/shot

# Without HOME the data folder is this user's own under the temporary folder, never another's.
mkdir -p "$work/tmp/spinrace-$(id -u)" && chmod 777 "$work/tmp/spinrace-$(id -u)"
expect 5 "cannot be used: other users can open it" env -u HOME -u XDG_DATA_HOME TMPDIR="$work/tmp" "$game" --headless --frames 1
chmod 700 "$work/tmp/spinrace-$(id -u)"
expect 0 "Data folder: $work/tmp/spinrace-$(id -u)" env -u HOME -u XDG_DATA_HOME TMPDIR="$work/tmp" "$game" --headless --frames 1

# --validate: a tuning number out of its range is a fault of its file.
cp -R "$assets" "$work/assets" &&
  sed -i '0,/"rateOverTime": 0/s//"rateOverTime": 1e30/' "$work/assets/Effects/WallBreak.json"
expect 1 "Data file Effects/WallBreak: /emitters/0/rateOverTime: 1e+30 is outside" "$game" --validate "$work/assets"

# --schema replaces what it finds in DIR, and never writes through a link planted there.
mkdir -p "$work/schema" && echo "someone else's" >"$work/victim" && ln -s "$work/victim" "$work/schema/index.json"
expect 0 "schemas written" "$game" --schema "$work/schema"
[ "$(cat "$work/victim")" = "someone else's" ] && [ ! -L "$work/schema/index.json" ] ||
  { echo "FAIL: --schema wrote through a planted link"; failures=$((failures + 1)); }

# A folder that is not there is one fault, not one per file.
expect 1 "/nonexistent: not a folder of game data" "$game" --validate /nonexistent
[ "$(wc -l <"$work/out")" = 1 ] || { echo "FAIL: --validate /nonexistent printed $(wc -l <"$work/out") lines"; failures=$((failures + 1)); }

# Data that leaves nothing to play fails the run in every mode, naming the file and the fault.
cp -R "$assets" "$work/nostage" && rm "$work/nostage/Stages/Stage01.json"
for mode in "--headless --frames 60" "--headless" "--headless --autoplay"; do
  expect 1 "The run stopped: data file Stages/Stage01: missing" "$game" $mode --assets "$work/nostage" $data/nostage
done
cp -R "$assets" "$work/notop" && sed -i 's|Prefabs/SpinningTop/Player|Prefabs/SpinningTop/Nope|' "$work/notop/Stages/Stage01.json"
expect 1 'data file Stages/Stage01: /PlayerData/PlayerTemplate: no top could be built from "Prefabs/SpinningTop/Nope"' "$game" --headless --frames 60 --assets "$work/notop" $data/notop
expect 1 "The run stopped: data file Stages/Stage01: missing" env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "$game" --frames 20 --assets "$work/nostage" $data/nostage

# A save with one bad field is mended on disk at once, before any race.
mkdir -p "$work/data/mend"
printf '%s' '{"stage_id":5,"stage_clear_count":4,"stage_data":[],"once":"no","isFirstClear":false}' >"$work/data/mend/savedata.json"
expect 0 "kept its readable fields" "$game" --headless --frames 5 $data/mend
grep -qF '"stage_id":5,"stage_clear_count":4' "$work/data/mend/savedata.json" ||
  { echo "FAIL: the mended save was not written"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "command line: OK"
exit "$failures"
