#!/bin/sh
# A quick save a few steps short of the tack-room door on the Frontier's back
# pasture, loaded by a new program: usage save_drover_run.sh PROGRAM DATA
# FRAME. A recording presses F5 in FRAME, while the drover walks toward the
# shut door; "-load quicksave_story1" then starts a new process on the save.
# The drover's dump line of the loaded run is the saving run's, frame for
# frame from where the loaded level steps again, and among those frames his
# walk gets the door's plan (his walk to it, its opening and the wait) queued
# ahead of it, in the same frame of both runs.
set -e
program=$1
data=$2
frame=$3
. "$(dirname "$0")/save_load_helpers.sh"
save_load_copy save-drover-run
save_load_runs NewAI
save_load_recording Frontier "$frame" "$f5" SaveDrover
save_load_saving_run SaveDrover "$frame"
grep -Eq '"Drover".* waypoint DroverTackRoom .* task GoToPos' saved/$frame ||
  fail "the drover is not on his way to the tack room at frame $frame"
# His walk's own queue as saved; the door's plan goes ahead of it, longer.
walking=$(sed -n 's/.*"Drover".* queue \([0-9]*\) .*/\1/p' saved/$frame)
save_load_resume "$frame"
drover_alike() { [ "$(grep '"Drover"' "$1")" = "$(grep '"Drover"' "$2")" ] && grep -q '"Drover"' "$1"; }
save_load_compare "$frame" drover_alike
planned=
for n in $(seq 1 "$compared"); do
  queued=$(sed -n 's/.*"Drover".* queue \([0-9]*\) .*/\1/p' loaded/$((still + n)))
  if [ -n "$queued" ] && [ "$queued" -gt "$walking" ]; then planned=$n; break; fi
done
[ -n "$planned" ] || fail "the door's plan was not queued in the $compared frames after the load"
echo "save and load run: frame $frame saved, loaded frames $((still + 1))-$((still + compared)) are frames $((caught + 1))-$((caught + compared)) of the saving run; the door's plan came $planned frames after the load"
