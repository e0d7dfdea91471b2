#!/bin/sh
# A quick save while the Frontier's crate pieces fly, loaded by a new
# program: usage save_pieces_run.sh PROGRAM DATA FRAME. A recording presses
# F5 in FRAME, a few frames after the blast; "-load quicksave_0" then starts
# a new process on the save. The single-body actors' dump lines of the
# loaded run show the world as the save holds it, line for line the saving
# run's at the frame the save caught; from the frame its level steps again
# on, each frame is the saving run's after as many frames: every piece
# there, in the same state, and within 2 cm of where it flew. The loaded
# world makes its bodies in the save's order, not the order the blast made
# them, so the solver's round-off parts them after a few dozen steps: by a
# few millimetres in a second.
set -e
program=$1
data=$2
frame=$3
. "$(dirname "$0")/save_load_helpers.sh"
save_load_copy save-pieces-run

# Each dump of OUTPUT into DIR/FRAME, its object lines only.
split_dumps() {
  rm -rf "$2"
  mkdir "$2"
  awk -v dir="$2" '/^World at frame /{f = $4; sub(":", "", f); printf "" > (dir "/" f); next}
                   /^ActorSinglePhysics /{print > (dir "/" f)}' "$1"
}
same() { cmp -s "$1" "$2"; }
# The same objects in the same state, each within 2 cm on every axis.
alike() {
  [ "$(wc -l <"$1")" -eq "$(wc -l <"$2")" ] || return 1
  paste -d '|' "$1" "$2" | awk -F '|' '
    function tail(line) { return substr(line, index(line, " awake=")) }
    function name(line) { split(line, q, "\""); return q[2] }
    { split($1, a, /[(),]/); split($2, b, /[(),]/)
      if (name($1) != name($2) || tail($1) != tail($2)) bad = 1
      for (i = 2; i <= 4; i++) if (a[i] - b[i] > 2 || b[i] - a[i] > 2) bad = 1 }
    END { exit bad }'
}
dumps="-dump-world-filter ActorSinglePhysics -dump-world-at"
# A dump holds at most 64 frames.
window=63

save_load_recording Frontier "$frame" "$f5" SavePieces
"$program" --wd -frames $((frame + window)) -input=SavePieces.rec -play \
  $dumps "$(seq -s, "$frame" $((frame + window)))" >saved.txt 2>/dev/null || fail "the saving run failed"
grep -qx 'save written to out/saves/quicksave_0.sav' saved.txt || fail "frame $frame: no save line"
split_dumps saved.txt saved

# The loaded level stands while its loading screen shows: every second frame
# finds about where it steps again, then every frame from just before it.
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

# The last frame of each run that shows the world as the save holds it.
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
pieces=$(grep -c '#0' saved/$caught || true)
[ "$pieces" -eq 6 ] || fail "the save caught $pieces pieces, not the two crates' six"
flying=$(awk '/#0/{s = $0; sub(/.* speed=/, "", s); if (s + 0 > 50) n++} END {print n + 0}' saved/$caught)
[ "$flying" -ge 3 ] || fail "the save is to catch pieces in flight, $flying flew"

compared=0
while [ $((caught + compared + 1)) -le $((frame + window)) ] && [ $((still + compared + 1)) -le $((start + window)) ]; do
  compared=$((compared + 1))
  s=$((caught + compared))
  l=$((still + compared))
  alike saved/$s loaded/$l || {
    diff saved/$s loaded/$l >&2 || true
    fail "frame $l of the loaded run is not frame $s of the saving run"
  }
done
[ "$compared" -ge 30 ] || fail "only $compared frames after the load to compare"
echo "save and load run: frame $frame saved, loaded frames $((still + 1))-$((still + compared)) are frames $((caught + 1))-$((caught + compared)) of the saving run"
