#!/bin/sh
# A quick save while the Frontier's people walk their paths as queued tasks,
# loaded by a new program: usage save_ai_walk_run.sh PROGRAM DATA FRAME. A
# recording presses F5 in FRAME; "-load quicksave_story1" then starts a new
# process on the save. The townspeople's dump lines (position, waypoint,
# walk, current task, queue) of the loaded run are the saving run's, frame
# for frame from where the loaded level steps again, and, sampled every two
# seconds, on for 45 s: the sheriff finishes the leg he was on, walks on
# through the waypoint and walks the next exactly as in the run that saved. An
# optional EXTRA file of level objects is added to the copy's Frontier.
set -e
program=$1
data=$2
frame=$3
extra=$4
. "$(dirname "$0")/save_load_helpers.sh"
save_load_copy save-ai-walk-run${extra:+-extra}
[ -z "$extra" ] || cat "$extra" >>Zephyrix/Data/Maps/Frontier/Frontier.exp

save_load_runs NewAI
save_load_recording Frontier "$frame" "$f5" SaveWalk
save_load_saving_run SaveWalk "$frame"
grep -Eq '"Sheriff".* task GoToPos\(.* queue 2( |$)' saved/$frame || fail "the sheriff is not on a walk at frame $frame"
save_load_resume "$frame"
save_load_compare "$frame" same

# On through the end of the leg: every two seconds for 45 s.
offset=$((still - caught))
samples=$(seq -s, $((caught + 120)) 120 $((caught + 2700)))
loadedSamples=$(seq -s, $((still + 120)) 120 $((still + 2700)))
"$program" --wd -frames $((caught + 2701)) -input=SaveWalk.rec -play $dumps "$samples" >saved-long.txt 2>/dev/null ||
  fail "the long saving run failed"
"$program" --wd -frames $((still + 2701)) -load quicksave_story1 $dumps "$loadedSamples" >loaded-long.txt 2>/dev/null ||
  fail "the long loaded run failed"
split_dumps saved-long.txt saved-long
split_dumps loaded-long.txt loaded-long
for f in $(seq $((caught + 120)) 120 $((caught + 2700))); do
  same saved-long/$f loaded-long/$((f + offset)) || {
    diff saved-long/$f loaded-long/$((f + offset)) >&2 || true
    fail "frame $((f + offset)) of the loaded run is not frame $f of the saving run"
  }
done
legs=$(cat saved-long/* | grep '"Sheriff"' | sed 's/.* waypoint \([^ ]*\) .*/\1/' | sort -u | wc -l)
[ "$legs" -ge 2 ] || fail "the sheriff never reached the next waypoint in 45 s"
echo "save and load run: frame $frame saved, loaded frames $((still + 1))-$((still + compared)) are frames $((caught + 1))-$((caught + compared)) of the saving run, and every 2 s for 45 s over $legs waypoints"
