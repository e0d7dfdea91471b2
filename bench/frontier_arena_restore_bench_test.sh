#!/bin/sh
# The arena's restore benchmark hosts FrontierArena, lets its team game take
# the street's snapshot and puts the street back from it five times: every
# restore must have put the street back. Its times are not looked at.
#   frontier_arena_restore_bench_test.sh PROGRAM
set -u
out=$("$1" 5) || { echo "$1 5 failed: $out" >&2; exit 1; }
echo "$out"
echo "$out" | grep -q '^FrontierArena round restore: .* over 5 restores of [0-9]* objects (5 put back; ' ||
  { echo "the arena's street was not put back five times" >&2; exit 1; }
