#!/bin/sh
# The posse's own copy of the Frontier played by its recording, watched from
# the command line: the posse waits hidden at the corral until the
# Frontier's own script calls it out and sends it to the ford (its deputy by
# the saloon's door); the sensor
# across the foot of Main Street, which the player's quad rides in over on
# lap 1, freezes it on its road a second later, and the volley on the group
# brings all three down.
# usage: frontier_posse_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "frontier_posse_run: $*" >&2; exit 1; }
rm -rf posse-run && cp -r "$data" posse-run && cd posse-run || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
"$program" --wd -seconds 30 -level FrontierPosseTest -input=Data/Recordings/FrontierPosseTest.rec -play \
  -dump-world-filter AIGroup -dump-world-filter NewAI -dump-world-at 30,780,900,1500 >out.txt 2>err.txt ||
  fail "the run ended with $?"
at() { sed -n "/^World at frame $1:/,/^World at frame/p" out.txt; }
[ "$(at 30 | grep -c '^NewAI[A-Za-z]* "Posse[A-Za-z]*" .* hidden ')" -eq 3 ] || fail "the posse is not hidden at frame 30"
[ "$(at 780 | grep -Ec '^NewAI[A-Za-z]* "Posse(Leader|Tracker)" .* waypoint PosseFord ')" -eq 2 ] || fail "the posse is not on its way to the ford"
at 780 | grep -q '^NewAIHuman "PosseDeputy" .* waypoint PosseSaloonDoor ' || fail "the deputy is not on his way to the saloon's door"
at 780 | grep -q '^AIGroup "Posse" .* dead 0$' || fail "the posse froze before the sensor"
at 900 | grep -q '^AIGroup "Posse" .* members 3 \[PosseLeader,PosseTracker,PosseDeputy\] dead 0, frozen$' ||
  fail "the posse is not frozen at frame 900"
at 1500 | grep -q '^AIGroup "Posse" .* dead 3, frozen, all dead$' || fail "the volley did not bring the posse down"
exit 0
