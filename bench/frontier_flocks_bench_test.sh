#!/bin/sh
# The Frontier flocks benchmark boots both levels and steps them: the one
# without flocks has none; the one with them shows the schools behind the
# grid and the eagles over them, and they swim and fly. Its times are not
# looked at.
#   frontier_flocks_bench_test.sh PROGRAM
set -u
out=$("$1" 8) || { echo "$1 8 failed: $out" >&2; exit 1; }
echo "$out"
echo "$out" | grep -q 'Frontier without flocks: .* (0 flocks)' ||
  { echo "the level without flocks still had some" >&2; exit 1; }
shown=$(echo "$out" | sed -n 's/.*(\([0-9]*\) boids shown, \([0-9]*\) moved.*/\1 \2/p')
set -- $shown
[ "${1:-0}" -eq 200 ] && [ "${2:-0}" -ge 150 ] ||
  { echo "too few boids shown or moving: ${1:-0} shown, ${2:-0} moved" >&2; exit 1; }
