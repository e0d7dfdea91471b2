#!/bin/sh
# A quick save while the Frontier's crate pieces fly, loaded by a new
# program: usage save_pieces_run.sh PROGRAM DATA FRAME. A recording presses
# F5 in FRAME, a few frames after the blast; "-load quicksave_story1" then starts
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

# The same objects in the same state, each within 2 cm on every axis and a
# hinged one within half a degree of its angle (a few millimetres at its
# free edge: the same drift).
alike() {
  [ "$(wc -l <"$1")" -eq "$(wc -l <"$2")" ] || return 1
  paste -d '|' "$1" "$2" | awk -F '|' '
    function tail(line) { return substr(line, index(line, " awake=")) }
    function name(line) { split(line, q, "\""); return q[2] }
    function angle(line) { return match(line, /@-?[0-9.]+\[/) ? substr(line, RSTART + 1, RLENGTH - 2) + 0 : 0 }
    function unangled(line) { sub(/@-?[0-9.]+\[/, "@[", line); return line }
    { split($1, a, /[(),]/); split($2, b, /[(),]/)
      if (name($1) != name($2) || unangled(tail($1)) != unangled(tail($2))) bad = 1
      if (angle($1) - angle($2) > 0.5 || angle($2) - angle($1) > 0.5) bad = 1
      for (i = 2; i <= 4; i++) if (a[i] - b[i] > 2 || b[i] - a[i] > 2) bad = 1 }
    END { exit bad }'
}
save_load_runs ActorSinglePhysics
save_load_recording Frontier "$frame" "$f5" SavePieces
save_load_saving_run SavePieces "$frame"
save_load_resume "$frame"
pieces=$(grep -c '#0' saved/$caught || true)
[ "$pieces" -eq 6 ] || fail "the save caught $pieces pieces, not the two crates' six"
flying=$(awk '/#0/{s = $0; sub(/.* speed=/, "", s); if (s + 0 > 50) n++} END {print n + 0}' saved/$caught)
[ "$flying" -ge 3 ] || fail "the save is to catch pieces in flight, $flying flew"

save_load_compare "$frame" alike
echo "save and load run: frame $frame saved, loaded frames $((still + 1))-$((still + compared)) are frames $((caught + 1))-$((caught + compared)) of the saving run"
