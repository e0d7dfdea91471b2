#!/bin/sh
# A lone racer with the online services on and nobody else about: the race
# hosts its session in the background, finds no one, and still ends by the
# lone race's own rules within the run; its end writes the online boards.
#   online_lone_race_run.sh PROGRAM DATA WORKDIR
set -u
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
# Search ports of this run alone, so no other run's server is found.
ports=$((13000 + $$ % 1000 * 8))
cp -r "$data" "$work/data" && rm -rf "$work/data/Zephyrix/out" && mkdir -p "$work/run" || exit 1
cd "$work/data" || exit 1
fail() { echo "online lone race: $1"; cat out.txt; exit 1; }
XDG_RUNTIME_DIR="$work/run" "$program" --wd -online -discovery-ports "$ports" -seconds 180 -level Oval \
  >out.txt 2>err.txt || fail "the run ended with status $?"
log=Zephyrix/out/crash.log
grep -q '^\[MpFromSpManager\] SERVER__WAITING_FOR_SESSION -> SERVER__WAITING_FOR_OTHER_PLAYERS$' "$log" ||
  fail "the lone race never hosted its session"
grep -qx 'Race results: 3 laps, 9 racers' out.txt || fail "the race did not end: $(grep '^Race results' out.txt)"
grep -q '^Race state FINISHING -> FINISHED' "$log" || fail "the race never reached its end"
grep -qE '^ +9  [^ ].* +0 +DNF +0$' out.txt || fail "the idle player is not the last, out of the race"
[ -n "$(find Zephyrix/out/Online -type f 2>/dev/null)" ] || fail "the race's end wrote nothing online"
exit 0
