#!/bin/sh
# The newer flocks benchmark boots the bare Frontier and the Frontier with
# three shoals of a hundred, once on their workers and once on the main
# thread: the bare level has no flock, the threaded run has its three
# workers, the synchronous none, and in both the fish swim. Its times are
# not looked at.
#   frontier_new_flocks_bench_test.sh PROGRAM
set -u
out=$("$1" 6) || { echo "$1 6 failed: $out" >&2; exit 1; }
echo "$out"
echo "$out" | grep -q 'Frontier without flocks: .* (0 flocks)' ||
  { echo "the level without flocks still had some" >&2; exit 1; }
echo "$out" | grep -q 'with 3 shoals threaded: .* (3 workers, 300 fish' ||
  { echo "the threaded run lacks its shoals or workers" >&2; exit 1; }
echo "$out" | grep -q 'with 3 shoals synchronous: .* (0 workers, 300 fish' ||
  { echo "the synchronous run lacks its shoals or kept workers" >&2; exit 1; }
for run in threaded synchronous; do
  moved=$(echo "$out" | sed -n "s/.*shoals $run: .* fish, \([0-9]*\) moved.*/\1/p")
  [ "${moved:-0}" -ge 250 ] || { echo "$run: only ${moved:-0} fish swam" >&2; exit 1; }
done
