#!/bin/sh
# The Frontier nature benchmark boots both levels and steps them: the
# bundled one as it is, the busy one with its birds kept in the air,
# its spiders on the trunks and both ground effects. Its times are not
# looked at.
#   frontier_nature_bench_test.sh PROGRAM
set -u
out=$("$1" 12) || { echo "$1 12 failed: $out" >&2; exit 1; }
echo "$out"
echo "$out" | grep -q 'Frontier as bundled: .* game s per wall s' ||
  { echo "the bundled Frontier did not run" >&2; exit 1; }
echo "$out" | grep -Eq 'Frontier with its nature: .* \(at most ([89]|[1-9][0-9]) birds flying, 10 spiders; pollen on, dust on' ||
  { echo "the busy Frontier lacked its birds, spiders or ground effects" >&2; exit 1; }
