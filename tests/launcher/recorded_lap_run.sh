#!/bin/sh
# The bundled lap recording on a player's profile: usage
# recorded_lap_run.sh PROGRAM DATA. First the race `make run` runs, which
# writes the player's profile; then the recording three times in the same
# write directory. The recorded rider finishes all three laps each time, the
# three tables are the same, and the player's profile is as the plain race
# left it.
set -e
program=$1
data=$2
rm -rf lap-run
cp -r "$data" lap-run
cd lap-run
rm -rf Zephyrix/out

fail() { echo "recorded lap run: $1" >&2; exit 1; }
table() { grep -v '^Zephyrix run ended' "$1"; }

"$program" --wd -seconds 180 -level Oval >plain.txt 2>/dev/null || fail "the plain race failed"
profile=Zephyrix/out/Profiles/root.pro
[ -f $profile ] || fail "the plain race wrote no profile"
cp $profile profile.before
for run in first second third; do
  "$program" --wd -seconds 180 -level Oval -input=Data/Recordings/OvalLap.rec -play >$run.txt 2>/dev/null ||
    fail "the $run recorded run failed"
done
grep -qE '^ +[0-9]+  root +3 +[0-9]+[.][0-9]{3} +[0-9]+$' first.txt || fail "the rider did not finish: $(grep root first.txt)"
table first.txt >first.table
for run in second third; do
  table $run.txt >$run.table
  cmp -s first.table $run.table || fail "the $run run's table differs from the first's"
done
cmp -s profile.before $profile || fail "a recorded run changed the player's profile"
