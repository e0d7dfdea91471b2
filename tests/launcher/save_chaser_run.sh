#!/bin/sh
# A quick save taken while the street's chaser gallops after the lap's quad,
# loaded by a new program: usage save_chaser_run.sh PROGRAM DATA FRAME.
# The new program makes the race's quad afresh under another id; the loaded
# chaser still chases the quad, not whatever holds its old id.
set -e
program=$1
data=$2
frame=$3
. "$(dirname "$0")/save_load_helpers.sh"
save_load_copy save-chaser-run-$frame
awk -v at="$frame" -v key="$f5" '
  $0 == "frame" && ++frames == at { printf "event 0 -1 %d 0 0 1\nevent 0 -1 %d 0 0 0\n", key, key }
  { print }' Zephyrix/Data/Recordings/FrontierLap.rec >Zephyrix/out/SaveChaser.rec
chaser() { grep '^NewAIHuman "RiverChaser"' "$1" || true; }
"$program" --wd -frames $((frame + 2)) -input=SaveChaser.rec -play -dump-world-filter NewAIHuman \
  -dump-world-at $((frame + 1)) >saved.txt 2>/dev/null || fail "the saving run failed"
grep -qx 'save written to out/saves/quicksave_story1.sav' saved.txt || fail "frame $frame: no save line"
chaser saved.txt | grep -q ' chase=PlayerQuad ' || fail "the saving run's chaser chases no quad: $(chaser saved.txt)"
"$program" --wd -frames 130 -load quicksave_story1 -dump-world-filter NewAIHuman \
  -dump-world-at "$(seq -s, 10 10 120)" >loaded.txt 2>/dev/null || fail "the loaded run failed"
[ -n "$(chaser loaded.txt)" ] || fail "the loaded run dumps no chaser"
wrong=$(chaser loaded.txt | grep -v ' chase=PlayerQuad ' || true)
[ -z "$wrong" ] || fail "the loaded chaser chases another: $wrong"
echo "save at $frame: the loaded chaser chases PlayerQuad in $(chaser loaded.txt | wc -l) dumps"
