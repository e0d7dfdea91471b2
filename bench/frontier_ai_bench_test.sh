#!/bin/sh
# The Frontier AI benchmark boots both levels and steps them: the bundled
# one's six townspeople with its two walkers, and with a few more bodies
# every added walker on its way. Its times are not looked at.
#   frontier_ai_bench_test.sh PROGRAM
set -u
out=$("$1" 4 8) || { echo "$1 4 8 failed: $out" >&2; exit 1; }
echo "$out"
echo "$out" | grep -q 'Frontier as bundled, 6 AI bodies: .* (2 walked over 8 s)' ||
  { echo "the bundled Frontier's sheriff and stable hand did not both walk" >&2; exit 1; }
echo "$out" | grep -q 'Frontier with 4 more walking: .* (6 of 10 walked over 8 s)' ||
  { echo "not every added walker walked" >&2; exit 1; }
