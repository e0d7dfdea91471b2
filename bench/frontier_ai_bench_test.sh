#!/bin/sh
# The Frontier AI benchmark boots both levels and steps them: the bundled
# one's nine bodies (the paddler rides the canoe, the drifter waits hidden
# for its spawners) with its four on their way (the bartender on his
# errand), and with a few more bodies every added walker through its walk,
# turn and wait and on into the next loop. Its times are not looked at.
#   frontier_ai_bench_test.sh PROGRAM
set -u
out=$("$1" 4 20) || { echo "$1 4 20 failed: $out" >&2; exit 1; }
echo "$out"
echo "$out" | grep -q 'Frontier as bundled, 9 AI bodies: .* (4 walked over 20 s)' ||
  { echo "the bundled Frontier's sheriff, stable hand, paddler and bartender did not all move" >&2; exit 1; }
echo "$out" | grep -q 'Frontier with 4 more walking: .* (8 of 13 walked over 20 s, 8 walk-turn-wait loops begun, 4 waited)' ||
  { echo "not every added walker walked, turned, waited and set off again" >&2; exit 1; }
