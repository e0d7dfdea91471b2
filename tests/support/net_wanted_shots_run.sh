#!/bin/sh
# A dedicated server playing the wanted game on FrontierArena, joined by two
# clients over loopback. Every player plays for himself: each gets a pawn at
# a spawn point as soon as the game runs, and client one's fire key shoots
# the nearest other player. Nobody is wanted, so the game's rule lets every
# player hurt every other, even two with no side, down to a kill.
#   net_wanted_shots_run.sh PROGRAM DATA WORKDIR
set -u
. "$(dirname "$0")/arena_dedicated.sh"
arena_dedicated "$1" "$2" "$3" 60 "-dump-world-filter PawnArmedNet -dump-world-at 2000" \
  54 WantedShots.rec "-dump-world-filter PawnArmedNet -dump-world-at 2000" wanted || exit 1
fail() {
  echo "$1"
  for side in server one two; do echo "--- $side"; cat "$side/out.txt"; cat "$side/Zephyrix/out/crash.log"; done
  exit 1
}
log=server/Zephyrix/out/crash.log
grep -qx '\[BrimelModule\] the server plays GameModeWanted, named "wanted"' $log || fail "the server does not play the wanted game"
shots=$(grep '^\[GameModeWanted\] .* fires at .*: ' $log)
shooter=$(echo "$shots" | sed -n '1s/^\[GameModeWanted\] \(.*\) fires at .*$/\1/p')
victim=$(echo "$shots" | sed -n '1s/^\[GameModeWanted\] .* fires at \(.*\): .*$/\1/p')
[ -n "$shooter" ] && [ -n "$victim" ] && [ "$shooter" != "$victim" ] || fail "no shot of one player at another"
for nick in "$shooter" "$victim"; do
  grep -q "^\[GameModeWanted\] $nick spawns as PawnArmed[0-9]*, class 0, at " $log || fail "$nick never got a pawn"
done
# With nobody wanted every hit counts: the fifth takes the victim down.
why=$(shot_down GameModeWanted "$shooter" "$victim" $log) || fail "$why"
grep -q "the rules refuse the hit" $log && fail "a hit was refused while nobody was wanted"
grep -q "the wanted player is now [0-9]" $log && fail "the server named a wanted player"
# The dead man plays on: a pawn of his again, after the one he lost.
[ "$(grep -c "^\[GameModeWanted\] $victim spawns as " $log)" -ge 2 ] || fail "$victim never came back after his death"
world() { awk -v f="World at frame $2:" 'index($0, f) == 1 { on = 1; next } /^World at frame / { on = 0 } on' "$1/out.txt"; }
# Every machine sees both players' pawns standing, with no side.
for side in server one two; do
  for nick in "$shooter" "$victim"; do
    world $side 2000 | grep -q "^PawnArmedNet .* player=$nick class=0 team=0 health=500" ||
      fail "$side does not see $nick's pawn standing at frame 2000: $(world $side 2000)"
  done
done
# Two machines, two players: one slot and one pawn for each client, not one
# for every game mode the level holds.
[ "$(grep -c '^joined: owner ' server/out.txt)" -eq 2 ] ||
  fail "the server did not seat each client once: $(grep '^joined: owner ' server/out.txt)"
[ "$(world server 2000 | grep -c '^PawnArmedNet .* player=')" -eq 2 ] ||
  fail "the server's world at frame 2000 holds other than two players' pawns: $(world server 2000)"
exit 0
