#!/bin/sh
# The player's recorded ride through the ford, watched from the command
# line: the hill gun swings onto the ford and fires while the field passes,
# its rounds fly in the Missile lines; the corral's gun picks the nearer
# dummy, shoots its straw man through, turns onto the other and shoots that
# one through too. Two runs print the same dumps.
# usage: frontier_guns_ride_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "frontier_guns_ride_run: $*" >&2; exit 1; }
rm -rf guns-ride && cp -r "$data" guns-ride && cd guns-ride || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
frames=2400,2460,3000,4500,4800,4860,4920,4980,5100,5700
for n in 1 2; do
  rm -rf Zephyrix/out
  "$program" --wd -seconds 100 -level Frontier -input=Data/Recordings/frontier_objectives.rec -play \
    -dump-world-filter AimingController -dump-world-filter Missile -dump-world-filter FakeTarget \
    -dump-world-filter DamageReceiver -dump-world-at "$frames" >out$n.txt 2>err$n.txt || fail "run $n ended with $?"
  sed -n '/^World at frame 2400:/,/^Race results/p' out$n.txt | grep -v '^Race results' >dump$n.txt
done
cmp -s dump1.txt dump2.txt || fail "two runs printed different dumps"
at() { sed -n "/^World at frame $1:/,/^World at frame/p" dump1.txt; }
at 2400 | grep -q '^AdvancedAimingController "HillGunner" .* shooting=1 in-range=1 ' || fail "the hill gun is not firing on the ford"
[ "$(at 2460 | grep -c '^Missile .* flying')" -ge 1 ] || fail "no round of the hill gun in flight"
at 4500 | grep -q '^AutonomicAimingController "CorralGunner" .* targets=2 target=CorralDummyNear ' ||
  fail "the corral gun did not choose the nearer dummy"
# The nearer dummy's straw man shot through, the gun on the farther dummy in
# the same frame's lines: it moved on once the first was down.
awk '/^World at frame/ { if (down && far) found = 1; down = 0; far = 0 }
     /^DamageReceiver "CorralStrawNear" .* alive=no/ { down = 1 }
     /^AutonomicAimingController "CorralGunner" .* target=CorralDummyFar / { far = 1 }
     END { if (down && far) found = 1; exit found ? 0 : 1 }' dump1.txt ||
  fail "the gun did not turn onto the farther dummy once the nearer was down"
at 4500 | grep -q '^DamageReceiver "CorralStrawNear" .* alive=yes' || fail "the nearer dummy was down before the gun fired"
at 5700 | grep -q '^DamageReceiver "CorralStrawFar" .* alive=no' || fail "the farther dummy's straw man still stands"
at 5700 | grep -q '^FakeTarget "CorralDummyFar" .* disabled' || fail "the farther dummy is still a target"
at 5700 | grep -q '^AutonomicAimingController "CorralGunner" .* target=none .* fire=0 ' || fail "the corral gun did not fall silent"
exit 0
