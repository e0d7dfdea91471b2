#!/bin/sh
# The Frontier trees benchmark boots both levels and steps them: the bundled
# one's twenty-four trees, the wooded one's two thousand with the asked number of
# its own kept awake as physics trees. Its times are not looked at.
#   frontier_trees_bench_test.sh PROGRAM
set -u
out=$("$1" 6 4) || { echo "$1 6 4 failed: $out" >&2; exit 1; }
echo "$out"
echo "$out" | grep -q 'Frontier as bundled, 24 trees: .* game s per wall s' ||
  { echo "the bundled Frontier did not run with its twenty-four trees" >&2; exit 1; }
echo "$out" | grep -q 'Frontier wooded, 2000 trees: .* after 4 s, 6 kept awake)' ||
  { echo "the wooded Frontier did not keep its six trees awake" >&2; exit 1; }
