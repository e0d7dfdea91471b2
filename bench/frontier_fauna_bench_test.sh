#!/bin/sh
# The Frontier fauna benchmark boots both levels and steps them: the bundled
# one as it is, the busy one with twenty cows more walking the paddock path
# and five eagles more on the hill's loop. Its times are not looked at.
#   frontier_fauna_bench_test.sh PROGRAM
set -u
out=$("$1" 12) || { echo "$1 12 failed: $out" >&2; exit 1; }
echo "$out"
echo "$out" | grep -q 'Frontier as bundled: .* game s per wall s (at most [01] cows walking, 1 eagles flying)' ||
  { echo "the bundled Frontier did not run with its one eagle aloft" >&2; exit 1; }
echo "$out" | grep -q 'Frontier with its herd and eagles: .* (at most 2[01] cows walking, 6 eagles flying' ||
  { echo "the busy Frontier's herd did not walk or its eagles did not fly" >&2; exit 1; }
