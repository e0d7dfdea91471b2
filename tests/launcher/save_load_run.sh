#!/bin/sh
# A quick save taken from a recording, then loaded by a new program in the
# same write directory: usage save_load_run.sh PROGRAM DATA FRAME... The
# profile is the one a plain race writes. For each frame a recording presses
# F5 in that frame and ends there, so from the save on the race is the
# player's own, as it is in the program that loads the save. The same
# recording with the unbound F7 in its place gives the table of the race
# never saved; the saving run prints it, and so does "-load quicksave_story1" in
# a new process, its race states the unsaved race's from the save on and
# none of them a second preparation. A frame written with a trailing "c" is
# one of the countdown: its save loads into the countdown, whose "GO" starts
# the race at the moment it started in the race never saved.
set -e
program=$1
data=$2
shift 2
. "$(dirname "$0")/save_load_helpers.sh"
save_load_copy save-load-run

table() { grep -v '^Zephyrix run ended' "$1" | grep -v '^save written to '; }
states() { grep '^Race state ' "$1" || true; }
# The race runs long enough for the whole field to come home (the last
# ones of some of these races near 70 s of racing): the table then shows any
# difference in the standings, to the thousandth of a second.
seconds=90

"$program" --wd -seconds 180 -level Oval >plain.txt 2>/dev/null || fail "the plain race failed"
recording() { save_load_recording Oval "$@"; }
# Runs the program on its switches; its table to NAME.table, its crash log
# to NAME.log.
run() {
  name=$1
  shift
  rm -f Zephyrix/out/crash.log
  "$program" --wd -seconds $seconds "$@" >$name.txt 2>/dev/null || fail "the run $name failed"
  cp Zephyrix/out/crash.log $name.log
  table $name.txt >$name.table
  grep -q '^Race results' $name.table || fail "the run $name printed no table"
}

for given in "$@"; do
  frame=${given%c}
  rm -rf Zephyrix/out/saves
  recording $frame $f7 Unsaved$frame
  run unsaved$frame -input=Unsaved$frame.rec -play
  [ ! -e Zephyrix/out/saves/quicksave_story1.sav ] || fail "frame $frame: the unbound key saved"
  recording $frame $f5 Saved$frame
  run saved$frame -input=Saved$frame.rec -play
  grep -qx 'save written to out/saves/quicksave_story1.sav' saved$frame.txt || fail "frame $frame: no save line"
  cmp -s unsaved$frame.table saved$frame.table || fail "the save at frame $frame changed its race"
  run loaded$frame -load quicksave_story1
  cmp -s unsaved$frame.table loaded$frame.table || fail "the save at frame $frame loaded into another race"
  states unsaved$frame.log >unsaved$frame.states
  states loaded$frame.log >loaded$frame.states
  ! grep -q -- '-> PREPARING' loaded$frame.states || fail "the load of frame $frame prepared its race again"
  # The states the loaded race went through, to the hundredth of a second,
  # are the last ones of the race never saved.
  count=$(wc -l <loaded$frame.states)
  [ "$count" -gt 0 ] && tail -n "$count" unsaved$frame.states | cmp -s - loaded$frame.states ||
    fail "the load of frame $frame went through other states: $(tr '\n' '|' <loaded$frame.states)"
  if [ "$frame" != "$given" ]; then
    head -n 1 loaded$frame.states | grep -q '^Race state FINAL COUNTDOWN -> RUNNING ' ||
      fail "frame $frame was not saved in the countdown: $(head -n 1 loaded$frame.states)"
  fi
done
