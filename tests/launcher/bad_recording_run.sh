#!/bin/sh
# Recordings a player may hand the program that cannot be played: usage
# bad_recording_run.sh PROGRAM DATA. Each ends the run with exit code 1 and
# one line on standard error naming the file and, for a bad line, its number
# and what is wrong; nothing is raced. A recording of the Oval beside -level
# Meadow is refused the same way; beside -level Oval it plays.
set -e
program=$1
data=$2
rm -rf bad-recording-run
cp -r "$data" bad-recording-run
cd bad-recording-run
rm -rf Zephyrix/out
mkdir -p Zephyrix/out/Recs
recs=Zephyrix/out/Recs

fail() { echo "bad recording run: $1" >&2; exit 1; }

printf '' >$recs/empty.rec
printf 'Oval\ngrain 60\nvalue 0\nvalue 0\nframe 10\nframe -70\nframe\n' >$recs/negative.rec
printf 'Oval\ngrain 60\nframe\nevent 9 -1 208 0 0 1\nframe\n' >$recs/kind.rec
printf 'Oval\ngrain 60\nframe\nwait 30\nframe\n' >$recs/item.rec
printf 'Nowhere\ngrain 60\nframe\n' >$recs/nolevel.rec
printf 'Oval\ngrain 60\nframe ten\n' >$recs/count.rec
printf 'Oval\ngrain 60\nframe 864000\nframe 864000\nframe 864000\nframe 864000\nframe\n' >$recs/long.rec
# Bytes of no text at all, on one line and on several.
printf '\375\017\200\033\001\377\202\021' >$recs/noise.rec
printf '\375\017\200\n\033\001\377\n\202\021\n' >$recs/noiselines.rec

# name|arguments|what standard error must say
while IFS='|' read -r name arguments expected; do
  [ -n "$name" ] || continue
  status=0
  # shellcheck disable=SC2086 # the arguments are words of the table
  "$program" --wd -frames 60 $arguments >"$name.out" 2>"$name.err" || status=$?
  [ "$status" -eq 1 ] || fail "$name: exit code $status, not 1"
  [ "$(wc -l <"$name.err")" -eq 1 ] || fail "$name: not one line on standard error: $(cat "$name.err")"
  grep -qF "$expected" "$name.err" || fail "$name: '$(cat "$name.err")' does not say '$expected'"
  if grep -q '^Race results' "$name.out"; then fail "$name: a race ran"; fi
done <<'TABLE'
missing|-input=Recs/missing.rec -play|Input recording 'Recs/missing.rec' cannot be played: no such file
empty|-input=Recs/empty.rec -play|Input recording 'Recs/empty.rec' cannot be played: line 1: the recording is empty
negative|-input=Recs/negative.rec -play|Input recording 'Recs/negative.rec' cannot be played: line 6: frame count -70 is not between 1 and
kind|-input=Recs/kind.rec -play|Input recording 'Recs/kind.rec' cannot be played: line 4: unknown event kind 9
item|-input=Recs/item.rec -play|Input recording 'Recs/item.rec' cannot be played: line 4: unknown item "wait"
count|-input=Recs/count.rec -play|Input recording 'Recs/count.rec' cannot be played: line 3: frame count "ten" is no whole number
long|-input=Recs/long.rec -play|Input recording 'Recs/long.rec' cannot be played: line 7: the recording runs past 3456000 frames
nolevel|-input=Recs/nolevel.rec -play|Input recording 'Recs/nolevel.rec' cannot be played: line 1: "Nowhere" names no level
noise|-input=Recs/noise.rec -play|Input recording 'Recs/noise.rec' cannot be played: line 1: the level line names no level
noiselines|-input=Recs/noiselines.rec -play|Input recording 'Recs/noiselines.rec' cannot be played: line 2: unknown item
otherlevel|-level Meadow -input=Data/Recordings/OvalLap.rec -play|-level Meadow names another level than the input recording 'Data/Recordings/OvalLap.rec'
otherlevel_after|-input=Data/Recordings/OvalLap.rec -play -level Meadow|-level Meadow names another level than the input recording 'Data/Recordings/OvalLap.rec'
TABLE

# The level by its name on the recording's first line, and the same level
# named by -level too: both load the Oval's race.
printf 'Oval\ngrain 60\nvalue 0\nvalue 0\nframe\nevent 0 -1 208 0 0 1\nevent 0 -1 208 0 0 0\nframe\nframe\n' \
  >$recs/byname.rec
for arguments in "-input=Recs/byname.rec -play" "-level Oval -input=Recs/byname.rec -play"; do
  # shellcheck disable=SC2086
  "$program" --wd -frames 200 $arguments >byname.out 2>/dev/null || fail "'$arguments' failed"
  grep -q '^Race results: 3 laps' byname.out || fail "'$arguments' raced nothing"
  tail -n 1 byname.out | grep -q '^Zephyrix run ended: level Oval,' || fail "'$arguments' ran no Oval"
done
echo "bad recording run: every case as expected"
