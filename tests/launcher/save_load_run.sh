#!/bin/sh
# A quick save taken from a recording, then loaded by a new program in the
# same write directory: usage save_load_run.sh PROGRAM DATA FRAME... The
# profile is the one a plain race writes. For each frame the recording with
# F5 at that frame prints the table of the same recording without it, and
# "-load quicksave_0" in a new process prints that table too, without
# preparing its race a second time. A frame written with a trailing "c" is
# one of the countdown: its save loads into the countdown, whose end starts
# the race.
set -e
program=$1
data=$2
shift 2
rm -rf save-load-run
cp -r "$data" save-load-run
cd save-load-run
rm -rf Zephyrix/out
mkdir -m 700 lock
XDG_RUNTIME_DIR=$PWD/lock
export XDG_RUNTIME_DIR

fail() { echo "save and load run: $1" >&2; exit 1; }
table() { grep -v '^Zephyrix run ended' "$1" | grep -v '^save written to '; }
states() { grep '^Race state ' "$1" | sed 's/^Race state //; s/ at .*//' | tr '\n' '|'; }
# The race runs long enough for the first racers home: the table then shows
# any difference in the standings.
seconds=70

"$program" --wd -seconds 180 -level Oval >plain.txt 2>/dev/null || fail "the plain race failed"
# F5 down and up in frame N, or nothing (frame 0: no key at all).
recording() {
  {
    printf 'Oval\ngrain 25\nvalue 0\nvalue 0\n'
    if [ "$1" -gt 0 ]; then
      printf 'frame %d\nevent 0 -1 63 0 0 1\nevent 0 -1 63 0 0 0\n' $(($1 - 1))
    fi
    printf 'frame\nframe 12000\n'
  } >Zephyrix/out/Save$1.rec
}
recording 0
"$program" --wd -seconds $seconds -input=Save0.rec -play >unsaved.txt 2>/dev/null || fail "the unsaved run failed"
table unsaved.txt >unsaved.table
grep -q '^Race results' unsaved.table || fail "the unsaved run printed no table"

for given in "$@"; do
  frame=${given%c}
  rm -rf Zephyrix/out/saves
  recording $frame
  "$program" --wd -seconds $seconds -input=Save$frame.rec -play >saved$frame.txt 2>/dev/null ||
    fail "the run saving at frame $frame failed"
  grep -qx 'save written to out/saves/quicksave_0.sav' saved$frame.txt || fail "frame $frame: no save line"
  table saved$frame.txt >saved$frame.table
  cmp -s unsaved.table saved$frame.table || fail "the save at frame $frame changed its race"
  rm -f Zephyrix/out/crash.log
  "$program" --wd -load quicksave_0 -seconds $seconds >loaded$frame.txt 2>/dev/null ||
    fail "the load of the save at frame $frame failed"
  cp Zephyrix/out/crash.log loaded$frame.log
  table loaded$frame.txt >loaded$frame.table
  cmp -s unsaved.table loaded$frame.table || fail "the save at frame $frame loaded into another race"
  # The countdown goes on where it was saved, and its end starts the race;
  # a race under way only goes on to its finish.
  expected='RUNNING -> FINISHING|'
  [ "$frame" = "$given" ] || expected="FINAL COUNTDOWN -> RUNNING|$expected"
  [ "$(states loaded$frame.log)" = "$expected" ] ||
    fail "the load of frame $frame went through other states: $(states loaded$frame.log)"
done
