#!/bin/sh
# The Frontier AI benchmark boots both levels and steps them: the bundled
# one's eight townspeople (the paddler rides the canoe) with its three on
# their way, and with a few more bodies every added walker through its
# walk, turn and wait and on into the next loop. Its times are not looked at.
#   frontier_ai_bench_test.sh PROGRAM
set -u
out=$("$1" 4 20) || { echo "$1 4 20 failed: $out" >&2; exit 1; }
echo "$out"
echo "$out" | grep -q 'Frontier as bundled, 8 AI bodies: .* (3 walked over 20 s)' ||
  { echo "the bundled Frontier's sheriff, stable hand and paddler did not all move" >&2; exit 1; }
echo "$out" | grep -q 'Frontier with 4 more walking: .* (7 of 12 walked over 20 s, 8 walk-turn-wait loops begun, 4 waited)' ||
  { echo "not every added walker walked, turned, waited and set off again" >&2; exit 1; }
