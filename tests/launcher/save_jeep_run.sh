#!/bin/sh
# A quick save while the Frontier's jeep drives up its lot, loaded by a new
# program: usage save_jeep_run.sh PROGRAM DATA FRAME. The level's jeep run
# sends the jeep off 22 s in; a recording presses F5 in FRAME;
# "-load quicksave_story1" then starts a new process on the save. The level parks the jeep asleep, so the new program's
# load makes its bodies: the loaded jeep's dump lines (place, heading, speed, seats,
# waypoints, controls) are the saving run's frame for frame, to within a
# centimetre, from where the
# loaded level steps again, and a minute on it has pulled up by the same
# waypoint within a metre.
set -e
program=$1
data=$2
frame=$3
. "$(dirname "$0")/save_load_helpers.sh"
save_load_copy save-jeep-run

save_load_runs Jeep
save_load_recording Frontier "$frame" "$f5" SaveJeep
save_load_saving_run SaveJeep "$frame"
grep -Eq '"TownJeep".* jeep=started physics=on .* speed=[1-9][0-9][0-9]\.' saved/$frame ||
  fail "the jeep is not driving at frame $frame: $(cat saved/$frame)"
# near SAVED LOADED: the same lines but for their numbers, each within
# TOLERANCE of the other's.
near() {
  awk -v tolerance="$tolerance" '
    function number(s) { return match(s, /-?[0-9]+(\.[0-9]+)?/) }
    NR == FNR { saved[FNR] = $0; lines = FNR; next }
    {
      if (FNR > lines) exit 1
      x = saved[FNR]; y = $0
      while (number(x)) {
        wordsX = substr(x, 1, RSTART - 1); valueX = substr(x, RSTART, RLENGTH); x = substr(x, RSTART + RLENGTH)
        if (!number(y)) exit 1
        wordsY = substr(y, 1, RSTART - 1); valueY = substr(y, RSTART, RLENGTH); y = substr(y, RSTART + RLENGTH)
        d = valueX - valueY
        if (wordsX != wordsY || d > tolerance || -d > tolerance) exit 1
      }
      if (x != y) exit 1
      seen = FNR
    }
    END { exit seen == lines ? 0 : 1 }' "$1" "$2"
}

save_load_resume "$frame"
# The loaded solver takes the bodies' islands in its own order, which leaves a
# tenth of a centimetre's drift within a few frames: the lines are compared to
# within a centimetre and a centimetre a second.
tolerance=1
save_load_compare "$frame" near

# A minute on, where the saving run pulled it up.
offset=$((still - caught))
"$program" --wd -frames $((caught + 3601)) -input=SaveJeep.rec -play $dumps $((caught + 3600)) >saved-long.txt 2>/dev/null ||
  fail "the long saving run failed"
"$program" --wd -frames $((still + 3601)) -load quicksave_story1 $dumps $((still + 3600)) >loaded-long.txt 2>/dev/null ||
  fail "the long loaded run failed"
split_dumps saved-long.txt saved-long
split_dumps loaded-long.txt loaded-long
grep -q 'waypoint=JeepLotEnd next=none' saved-long/$((caught + 3600)) || fail "the saving run's jeep did not pull up by its last waypoint"
tolerance=100 near saved-long/$((caught + 3600)) loaded-long/$((still + 3600)) || {
  diff saved-long/$((caught + 3600)) loaded-long/$((still + 3600)) >&2 || true
  fail "a minute on the loaded jeep stands elsewhere"
}
echo "save and load run: frame $frame saved, loaded frames $((still + 1))-$((still + compared)) are frames $((caught + 1))-$((caught + compared)) of the saving run, and a minute on it stands where the saving run's does"
