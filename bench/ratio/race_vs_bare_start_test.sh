#!/bin/sh
# The race-against-bare benchmark starts its race the way the game does (the
# loading screen, the intro film, the countdown's GO) for the Oval's own grid
# and for one grown behind it, and races the same run after run while the
# race moves on step by step. Its times are not looked at.
#   race_vs_bare_start_test.sh PROGRAM
set -u
bench=$1
fingerprint() {
  out=$("$bench" "$1" "$2") || { echo "$bench $1 $2 failed: $out" >&2; exit 1; }
  echo "$out" | grep -o 'fingerprint [0-9a-f]*$' || { echo "$bench $1 $2 printed no fingerprint" >&2; exit 1; }
}
first=$(fingerprint 8 40) || exit 1
again=$(fingerprint 8 40) || exit 1
later=$(fingerprint 8 80) || exit 1
fingerprint 12 40 >/dev/null || exit 1
[ "$first" = "$again" ] || { echo "two runs of 40 steps differ: $first, $again" >&2; exit 1; }
[ "$first" != "$later" ] || { echo "the race stood still from step 40 to 80: $first" >&2; exit 1; }
