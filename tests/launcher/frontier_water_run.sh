#!/bin/sh
# The Frontier's river from the command line: the level's one effect
# definitions manager with its counts, the river's currents, and the barrel
# in the west reach carried downstream between frames 60 and 1500, in water.
# usage: frontier_water_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "frontier_water_run: $*" >&2; exit 1; }
rm -rf frontier-water && cp -r "$data" frontier-water && cd frontier-water || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
"$program" --wd -seconds 30 -level Frontier -dump-world-filter FXDefsManager -dump-world-filter WaterCurrent \
  -dump-world-filter ActorSinglePhysics -dump-world-at 60,1500 >out.txt 2>err.txt || fail "the run ended with $?"
at() { sed -n "/^World at frame $1:/,/^\(World at frame\|Race \)/p" out.txt; }
at 60 >at60.txt
at 1500 >at1500.txt
[ "$(grep -c '^FXDefsManager .* defs=[0-9]* loaded=[0-9]* tracesets=5 hittraces=11 flesh=yes' at60.txt)" -eq 1 ] ||
  fail "no one manager with its counts at frame 60"
grep -q '^WaterCurrent "RiverCurrentWest" .* current=200.0 flowing$' at60.txt || fail "the west reach has no current"
pos() { grep '^ActorSinglePhysics "RiverBarrel" ' "$1" | sed 's/.* pos=(\([-0-9.]*\),.*/\1/'; }
start=$(pos at60.txt)
later=$(pos at1500.txt)
[ -n "$start" ] && [ -n "$later" ] || fail "the barrel is missing from a dump"
awk -v a="$start" -v b="$later" 'BEGIN { exit !(b < a - 2000) }' || fail "the barrel did not drift west: $start -> $later"
grep -q '^ActorSinglePhysics "RiverBarrel" .* in water$' at1500.txt || fail "the barrel is not in water at frame 1500"
! grep -q '^ActorSinglePhysics "Barrel" .* in water$' at1500.txt || fail "the corral's barrel says it is in water"
tail -n 1 out.txt | grep -q '^Zephyrix run ended: level Frontier' || fail "no summary"
