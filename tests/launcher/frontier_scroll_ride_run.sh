#!/bin/sh
# The rider of the bundled ride to the general store brakes before the
# scroll under its steps and presses the use key: before that the scroll
# lies there, after it it is taken and gone from the street, and the run's
# log names the secret and the placed item it was collected from.
# usage: frontier_scroll_ride_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "frontier_scroll_ride_run: $*" >&2; exit 1; }
rm -rf frontier-scroll-ride && cp -r "$data" frontier-scroll-ride && cd frontier-scroll-ride || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
"$program" --wd -seconds 50 -level Frontier -input=Data/Recordings/frontier_scroll_ride.rec -play \
  -dump-world-filter SecretItem -dump-world-at 2400,2760 >out.txt 2>err.txt || fail "the run ended with $?"
sed -n '/^World at frame 2400:/,/^World at frame 2760:/p' out.txt >before.txt
sed -n '/^World at frame 2760:/,$p' out.txt >after.txt
grep -q '^SecretItemScroll "StoreSecret" .* secret=102 taken=no active$' before.txt || fail "the scroll is not there to take"
grep -q '^SecretItemScroll "StoreSecret" .* secret=102 taken=yes inactive$' after.txt || fail "the scroll was not taken"
grep -q '^SecretItem "ChurchSecret" .* secret=101 taken=no active$' after.txt || fail "the chapel's secret went too"
log=$(tail -n 1 out.txt | sed -n 's/.*crash log \(.*\)$/\1/p')
[ -n "$log" ] && [ -f "$log" ] || fail "no log named in the summary"
[ "$(grep -c '^Secret 102 "StoreScroll" collected from "StoreSecret"$' "$log")" -eq 1 ] || fail "the log does not name the scroll once"
tail -n 1 out.txt | grep -q '^Zephyrix run ended: level Frontier' || fail "no summary"
