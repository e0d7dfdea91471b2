#!/bin/sh
# The riders' animation-id table on a fresh write directory and a used one:
# usage animation_id_cache_run.sh PROGRAM DATA. The first Frontier run builds
# the table and leaves it in the write directory's cache folder; the second
# loads that file and writes nothing; a file damaged in between is refused
# in one line on standard error, rebuilt, and the race runs on.
set -u
program=$1
data=$2
rm -rf animation-id-run
cp -r "$data" animation-id-run || exit 1
cd animation-id-run || exit 1
# A lock folder of its own: runs beside it keep theirs.
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
fail() { echo "animation-id cache run: $1" >&2; exit 1; }
cache=Zephyrix/out/cache/animations
table=$cache/quad_male_01.aid
log=Zephyrix/out/crash.log
rm -rf Zephyrix/out

"$program" --wd -seconds 30 -level Frontier >first.out 2>first.err || fail "first run failed: $(tail -n 3 first.err)"
[ "$(grep -c 'quad_male_01.msh: animation-id table built into animations/quad_male_01.aid' "$log")" -eq 1 ] ||
  fail "the first run did not build the rider's table once: $(grep AnimatedMesh "$log")"
# The town's human bodies build their meshes' tables beside the rider's.
[ "$(ls "$cache" | tr '\n' ' ')" = "frontier_deputy.aid frontier_human.aid frontier_showman.aid frontier_townsman_human.aid quad_male_01.aid " ] || fail "the cache folder holds $(ls "$cache")"
[ "$(head -c 4 "$table")" = "AID1" ] || fail "the table does not start with its magic"
cp "$table" first.aid
lines=$(wc -l <"$log")

"$program" --wd -seconds 30 -level Frontier >second.out 2>second.err || fail "second run failed: $(tail -n 3 second.err)"
tail -n +"$((lines + 1))" "$log" >second.log
grep -q 'quad_male_01.msh: animation-id table loaded from animations/quad_male_01.aid' second.log ||
  fail "the second run did not load the table: $(grep AnimatedMesh second.log)"
if grep -q 'animation-id table built' second.log; then fail "the second run built a table again"; fi
cmp -s first.aid "$table" || fail "the second run changed the table"
[ -z "$(find "$cache" -newer first.aid)" ] || fail "the second run wrote into the cache folder"

# Cut short: the count no longer matches the file.
head -c 30 first.aid >"$table"
lines=$(wc -l <"$log")
"$program" --wd -seconds 30 -level Frontier >third.out 2>third.err || fail "third run failed: $(tail -n 3 third.err)"
[ "$(grep -c 'quad_male_01.aid refused' third.err)" -eq 1 ] || fail "not one line refuses the damaged table: $(cat third.err)"
tail -n +"$((lines + 1))" "$log" | grep -q 'animation-id table built into animations/quad_male_01.aid' ||
  fail "the damaged table was not rebuilt"
cmp -s first.aid "$table" || fail "the rebuilt table differs from the first"
grep -q '^Race results' third.out || fail "no race ran after the damaged table: $(tail -n 3 third.out)"
