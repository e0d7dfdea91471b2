#!/bin/sh
# The Frontier AI benchmark boots both levels and steps them: the bundled
# one's thirty-five bodies (the paddler rides the canoe and the coach's driver
# the stagecoach, both moving with them; the square's gunner sits at his gatling and the ridge's bandit at his, and the hill's deputy runs the few steps to his and mans it; the drifter waits hidden for its
# spawners, and the posse's three wait at the corral for the script that calls them out and sends them to the ford; the stranger at the corral burns where he
# stands, the carter sits in the parked jeep and a townsman walks up to it and takes its passenger seat, the town's gunman stands by the shooting yard until the player's quad
# comes into his sight, the drover walks his round on the back pasture, and the three wolves, the hare and the elephant wait where they are placed, and so do the jail's watchman, the street's dynamiter, the hill's thrower, the stable's rider and the street's chaser; the deputy leans out at the shooting yard behind the stable; the hill's trapper paces his few steps beside the pack; the showman plays his act on his stage; the hill's lookout jumps off his perch and climbs onto his rock, where he stands; the gunship flies its loop and the hill's gunship circles its fight nodes)
# with its thirteen on their way (the bartender on his errand, the guard on his round, the posse to the ford), and with a few more
# bodies every added walker through its walk, turn and wait and on into the
# next loop; the stagecoach and the freight wagon drive up Main Street.
# Its times are not looked at.
#   frontier_ai_bench_test.sh PROGRAM
set -u
out=$("$1" 4 20) || { echo "$1 4 20 failed: $out" >&2; exit 1; }
echo "$out"
echo "$out" | grep -q 'Frontier as bundled, 38 AI bodies: .* (13 walked over 20 s)' ||
  { echo "the bundled Frontier's sheriff, stable hand, paddler, coach driver, bartender, drover, guard, both gunships, jeep rider and posse did not all move" >&2; exit 1; }
echo "$out" | grep -q '^its wagons: 2, 2 drove over 20 s$' ||
  { echo "the bundled Frontier's stagecoach and freight wagon did not both drive" >&2; exit 1; }
echo "$out" | grep -q 'Frontier with 4 more walking: .* (17 of 42 walked over 20 s, 8 walk-turn-wait loops begun, 4 waited)' ||
  { echo "not every added walker walked, turned, waited and set off again" >&2; exit 1; }
echo "$out" | grep -q 'Frontier with 4 more humans walking: .* (17 of 42 walked over 20 s, 8 walk-turn-wait loops begun, 4 waited)' ||
  { echo "not every added human walked, turned, waited and set off again" >&2; exit 1; }
# The guards' bench: every one of forty guards walks on past his second post.
guards=$("$1" guards 40 30) || { echo "$1 guards 40 30 failed: $guards" >&2; exit 1; }
echo "$guards"
echo "$guards" | grep -q 'Frontier with 40 guards on their rounds: .* (40 of 40 past their second post over 30 s)' ||
  { echo "not every guard walked his round past his second post" >&2; exit 1; }
# The shooting yards' bench: each of twenty deputies leans out at his yard's node.
yards=$("$1" yards 20 30) || { echo "$1 yards 20 30 failed: $yards" >&2; exit 1; }
echo "$yards"
echo "$yards" | grep -q 'Frontier with 20 shooting yards: .* (20 of 20 deputies leaned out over 30 s)' ||
  { echo "not every deputy leaned out at his yard" >&2; exit 1; }
