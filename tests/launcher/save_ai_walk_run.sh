#!/bin/sh
# A quick save while the Frontier's people walk their paths as queued tasks,
# loaded by a new program: usage save_ai_walk_run.sh PROGRAM DATA FRAME. A
# recording presses F5 in FRAME; "-load quicksave_0" then starts a new
# process on the save. The townspeople's dump lines (position, waypoint,
# walk, current task, queue) of the loaded run are the saving run's, frame
# for frame from where the loaded level steps again, and, sampled every two
# seconds, on for 45 s: the sheriff finishes the leg he was on, turns at
# the waypoint and walks the next exactly as in the run that saved. An
# optional EXTRA file of level objects is added to the copy's Frontier.
set -e
program=$1
data=$2
frame=$3
extra=$4
. "$(dirname "$0")/save_load_helpers.sh"
save_load_copy save-ai-walk-run${extra:+-extra}
[ -z "$extra" ] || cat "$extra" >>Zephyrix/Data/Maps/Frontier/Frontier.exp

# Each dump of OUTPUT into DIR/FRAME, its object lines only.
split_dumps() {
  rm -rf "$2"
  mkdir "$2"
  awk -v dir="$2" '/^World at frame /{f = $4; sub(":", "", f); printf "" > (dir "/" f); next}
                   /^NewAI /{print > (dir "/" f)}' "$1"
}
same() { cmp -s "$1" "$2"; }
dumps="-dump-world-filter NewAI -dump-world-at"
window=63

save_load_recording Frontier "$frame" "$f5" SaveWalk
"$program" --wd -frames $((frame + window)) -input=SaveWalk.rec -play \
  $dumps "$(seq -s, "$frame" $((frame + window)))" >saved.txt 2>/dev/null || fail "the saving run failed"
grep -qx 'save written to out/saves/quicksave_0.sav' saved.txt || fail "frame $frame: no save line"
split_dumps saved.txt saved
grep -q '"Sheriff".* task GoToPos(.* queue 2$' saved/$frame || fail "the sheriff is not on a walk at frame $frame"

"$program" --wd -frames 130 -load quicksave_0 $dumps "$(seq -s, 2 2 128)" >coarse.txt 2>/dev/null ||
  fail "the coarse loaded run failed"
split_dumps coarse.txt coarse
loaded=
moving=
for f in $(seq 2 2 128); do
  [ -s coarse/$f ] || continue
  if [ -z "$loaded" ]; then loaded=$f; elif ! same coarse/$loaded coarse/$f; then moving=$f; break; fi
done
[ -n "$moving" ] || fail "the loaded level never stepped in its first 128 frames"
start=$((moving - 2))
"$program" --wd -frames $((start + window)) -load quicksave_0 $dumps "$(seq -s, "$start" $((start + window)))" \
  >loaded.txt 2>/dev/null || fail "the loaded run failed"
split_dumps loaded.txt loaded

still=
for f in $(seq "$start" $((start + window))); do
  same loaded/$f coarse/$loaded && still=$f
done
[ -n "$still" ] || fail "the loaded run never showed the loaded world"
caught=
for f in $(seq "$frame" $((frame + window))); do
  same saved/$f loaded/$still && caught=$f
done
[ -n "$caught" ] || fail "no frame of the saving run shows the world the save loaded: $(tr '\n' '|' <loaded/$still)"

compared=0
while [ $((caught + compared + 1)) -le $((frame + window)) ] && [ $((still + compared + 1)) -le $((start + window)) ]; do
  compared=$((compared + 1))
  same saved/$((caught + compared)) loaded/$((still + compared)) || {
    diff saved/$((caught + compared)) loaded/$((still + compared)) >&2 || true
    fail "frame $((still + compared)) of the loaded run is not frame $((caught + compared)) of the saving run"
  }
done
[ "$compared" -ge 30 ] || fail "only $compared frames after the load to compare"

# On through the end of the leg: every two seconds for 45 s.
offset=$((still - caught))
samples=$(seq -s, $((caught + 120)) 120 $((caught + 2700)))
loadedSamples=$(seq -s, $((still + 120)) 120 $((still + 2700)))
"$program" --wd -frames $((caught + 2701)) -input=SaveWalk.rec -play $dumps "$samples" >saved-long.txt 2>/dev/null ||
  fail "the long saving run failed"
"$program" --wd -frames $((still + 2701)) -load quicksave_0 $dumps "$loadedSamples" >loaded-long.txt 2>/dev/null ||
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
