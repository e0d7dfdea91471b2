#!/bin/sh
# A dedicated server playing team deathmatch on FrontierArena, joined by two
# clients over loopback. Client one takes the red side and, once both stand
# at their bases, presses its fire key again and again: each press reaches
# the server as a request, the server fires client one's pawn at the blue
# player's, the mode's rules allow the hit, and the fifth shot kills him.
# Client two, dead on the hold screen, clicks its next-camera button and
# watches the red player while he waits.
#   net_arena_shots_run.sh PROGRAM DATA WORKDIR
set -u
. "$(dirname "$0")/arena_dedicated.sh"
arena_dedicated "$1" "$2" "$3" 60 "-dump-world-filter PawnArmedNet -dump-world-at 2000,2450,2900" \
  54 ArenaShots.rec "-dump-ui-at 2350,2450,2550 -dump-world-filter PawnArmedNet -dump-world-filter FPPCameraViewNetPlayer -dump-world-at 2450,2540,2600" \
  teamdeathmatch ArenaSpectator.rec || exit 1
fail() {
  echo "$1"
  for side in server one two; do echo "--- $side"; cat "$side/out.txt"; cat "$side/Zephyrix/out/crash.log"; done
  exit 1
}
log=server/Zephyrix/out/crash.log
red=$(sed -n 's/^\[GameModeTeam\] \(.*\) plays for the red team as class 0$/\1/p' $log | tail -n 1)
blue=$(sed -n 's/^\[GameModeTeam\] \(.*\) plays for the blue team as class 0$/\1/p' $log | grep -vx "$red" | tail -n 1)
[ -n "$red" ] && [ -n "$blue" ] || fail "the server has no player on each side (red \"$red\", blue \"$blue\")"
# Every press came to the server as a request; the rules let each of the
# red player's shots hurt the blue player, down to his death.
why=$(shot_down GameModeTeamDeathmatch "$red" "$blue" $log) || fail "$why"
grep -qx "\[GameModeTeamDeathmatch\] $blue was killed by $red" $log || fail "the mode never heard of the kill"
# A dead man is no target: the presses after it find nobody.
grep -qx "\[GameModeTeamDeathmatch\] $red fires: nobody within 12000" $log || fail "a shot after the kill found a target"
world() { awk -v f="World at frame $2:" 'index($0, f) == 1 { on = 1; next } /^World at frame / { on = 0 } on' "$1/out.txt"; }
pawn() { world "$1" "$2" | grep "^PawnArmedNet .* player=$3 "; }
# The server's pawn lies dead where it stood, on both clients too; the blue
# player comes back at his base once his side's respawn time has passed.
pawn server 2450 "$blue" | grep -q ' pos=([0-9.]*,0.0,2000.0) .* health=0 dead at BlueBase[12]$' ||
  fail "the server's blue pawn is not lying dead at its base at frame 2450: $(pawn server 2450 "$blue")"
for side in one two; do
  pawn $side 2450 "$blue" | grep -q ' pos=([0-9.]*,0.0,2000.0) .* class=16 team=1 .* dead$' ||
    fail "client $side does not see the blue pawn dead: $(pawn $side 2450 "$blue")"
  pawn $side 2450 "$red" | grep -q ' pos=(8[04]00.0,0.0,12000.0) .* class=32 team=2 health=500$' ||
    fail "client $side does not see the red pawn standing at its base: $(pawn $side 2450 "$red")"
done
pawn server 2900 "$blue" | grep -q ' speed=0.0 .* health=500 at BlueBase[12]$' ||
  fail "the blue player did not stand up again at his base: $(pawn server 2900 "$blue")"
# The victim's machine holds him on the hold screen while he lies dead.
grep -qx "\[GameModeTeamDeathmatch\] $blue is down: the hold screen until he is back" two/Zephyrix/out/crash.log ||
  fail "client two never knew its player was down"
dump() { awk -v f="UI at frame $2:" '$0 == f { on = 1; next } /^UI at frame / { on = 0 } on' "$1/out.txt"; }
dump two 2450 | grep -q 'class MenuNetRoundHold "MenuBattleResults" .*state="Shown' ||
  fail "client two's screen at frame 2450 is not the hold screen"
dump one 2450 | grep -q 'class MenuNetRoundHold' && fail "the shooter's machine shows the hold screen"
# The dead man's next camera finds the other player's pawn, standing, and
# the level shows him through the network player's camera.
grep -qx "\[MenuNetRoundHold\] the spectator camera follows $red through FPPCameraViewNetPlayer" \
  two/Zephyrix/out/crash.log || fail "client two's next camera did not follow the red player"
grep -q "the spectator camera follows" one/Zephyrix/out/crash.log && fail "the living shooter's camera was moved"
# The clicks step through the pawns in the order the client learnt of them,
# which the network's timing may turn round; once the last click is done
# (frame 2600) the camera stands where the pawn of the player it last
# followed stands.
last=$(sed -n 's/^\[MenuNetRoundHold\] the spectator camera follows \(.*\) through FPPCameraViewNetPlayer$/\1/p' \
  two/Zephyrix/out/crash.log | tail -n 1)
at_pawn=$(world two 2600 | awk -v p="player=$last" '$1 == "PawnArmedNet" && index($0, p " ") { match($0, /pos=\([^)]*\)/); print substr($0, RSTART, RLENGTH) }')
at_camera=$(world two 2600 | awk '$1 == "FPPCameraViewNetPlayer" { match($0, /pos=\([^)]*\)/); print substr($0, RSTART, RLENGTH) }')
[ -n "$last" ] && [ -n "$at_pawn" ] && [ "$at_pawn" = "$at_camera" ] ||
  fail "client two's camera at frame 2600 ($at_camera) is not at the pawn of $last ($at_pawn), whom its last click followed"
exit 0
