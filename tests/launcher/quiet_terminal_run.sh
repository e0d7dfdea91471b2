#!/bin/sh
# A plain race run talks little on the terminal: usage quiet_terminal_run.sh
# PROGRAM DATA. From a fresh write directory and again from the one that run
# left, the Oval race prints its results table on standard output and a
# handful of stage lines on standard error, each also in the crash log, which
# keeps the game's chatter that the terminal leaves out. With -verbose,
# standard error shows the crash log's lines as they were written.
set -u
program=$1
data=$2
most_lines=8
rm -rf quiet-run
cp -r "$data" quiet-run || exit 1
cd quiet-run || exit 1
rm -rf Zephyrix/out
log=Zephyrix/out/crash.log
fail() { echo "quiet terminal run: $1" >&2; echo "--- err" >&2; cat err.txt >&2; exit 1; }

for pass in fresh used; do
  "$program" --wd -seconds 180 -level Oval >out.txt 2>err.txt || fail "the $pass run failed"
  grep -qE '^Race results: [0-9]+ laps, [0-9]+ racers$' out.txt || fail "no results table after the $pass run"
  grep -q '^place  racer  *laps  *time  *respawns$' out.txt || fail "no table header after the $pass run"
  lines=$(wc -l <err.txt)
  [ "$lines" -le "$most_lines" ] || fail "$lines lines on standard error after the $pass run, more than $most_lines"
  grep -qx 'Level Data/Maps/Oval/Oval.exp loaded' err.txt || fail "the $pass run did not say the level loaded"
  grep -q '^Race state .* -> RUNNING at ' err.txt || fail "the $pass run did not say the race started"
  grep -q '^Race state .* -> FINISHED at ' err.txt || fail "the $pass run did not say the race finished"
  while IFS= read -r line; do
    grep -qxF -- "$line" "$log" || fail "\"$line\" reached the terminal but not the crash log"
  done <err.txt
  # The chatter is kept, where it belongs.
  grep -q 'RandomSkinResources START' "$log" || fail "the crash log lost the game's own lines"
  ! grep -q 'RandomSkinResources' err.txt || fail "the $pass run's chatter reached the terminal"
done

# Verbose: the terminal holds what this run's crash log holds, byte for byte.
rm -f "$log"
"$program" --wd -frames 300 -level Oval -verbose >out.txt 2>err.txt || fail "the verbose run failed"
grep -q 'RandomSkinResources START' err.txt || fail "-verbose left the crash log's lines out"
cmp -s err.txt "$log" || fail "-verbose showed other lines than the crash log holds"
exit 0
