#!/bin/sh
# A dedicated server whose settings name FrontierArena and team deathmatch,
# joined by two clients over loopback. Each client's round opens on the
# choice of a side and a class; client one's keys take the red side, which
# the server checks and takes; each plays as a pawn at a base of his side;
# the one round runs out and ends the match on the level summary, and the
# server and both clients write down the same end.
#   net_team_deathmatch_run.sh PROGRAM DATA WORKDIR
set -u
. "$(dirname "$0")/arena_dedicated.sh"
# Client one's recording takes the red side from the team buttons' keys;
# client two keeps the blue side its team screen opens on.
arena_dedicated "$1" "$2" "$3" 80 "-dump-world-filter PawnArmedNet -dump-world-at 2000" \
  74 ArenaTeamChoice.rec "-dump-ui-at 1200,1400,3650" || exit 1
fail() {
  echo "$1"
  for side in server one two; do echo "--- $side"; cat "$side/out.txt"; cat "$side/Zephyrix/out/crash.log"; done
  exit 1
}
grep -q '^\[BrimelModule\] the server plays GameModeTeamDeathmatch, named "teamdeathmatch"$' server/Zephyrix/out/crash.log ||
  fail "the server did not play the named game"
for n in 1 2; do
  grep -q "^\[CNetSession::Join\] client $n joined$" server/Zephyrix/out/crash.log || fail "the server saw no join $n"
done
dump() { awk -v f="UI at frame $2:" '$0 == f { on = 1; next } /^UI at frame / { on = 0 } on' "$1/out.txt"; }
for side in one two; do
  dump $side 1200 | grep -q 'class MenuNetSelectTeam "MenuNetSelectTeam" .*state="Shown"' ||
    fail "client $side's round opened without the team screen"
done
# The sides reached the server: client one's keys took red, client two kept blue.
grep -q '^\[MenuNetSelectTeam\] sends the red team as class 0$' one/Zephyrix/out/crash.log ||
  fail "client one's keys never sent the red side"
grep -q '^\[MenuNetSelectTeam\] sends the blue team as class 0$' two/Zephyrix/out/crash.log ||
  fail "client two never sent its side"
grep -q '^\[GameModeTeam\] .* plays for the red team as class 0$' server/Zephyrix/out/crash.log ||
  fail "the server took nobody for the red side"
dump one 1400 | grep -q 'IUIText "T_TeamName" visible=1 text="the red team"' || fail "client one's screen shows no red side"
dump one 1400 | grep -q 'UIButton "B_RedTeam" visible=1 .*selected=1' || fail "the red button is not chosen"
# Each client plays as a pawn of the server's pool, standing at a base of
# the side it chose: client one's red side put it back at the saloon's end.
grep -q '^PawnArmedNet "PawnArmed[0-9]*" .* player=.* class=32 team=2 health=500 at RedBase[12]$' server/out.txt ||
  fail "the server's world has no pawn of the red side at a red base"
grep -q '^PawnArmedNet "PawnArmed[0-9]*" .* player=.* class=16 team=1 health=500 at BlueBase[12]$' server/out.txt ||
  fail "the server's world has no pawn of the blue side at a blue base"
# The match ends on the level summary, each side's list holding its one player.
for side in one two; do
  dump $side 3650 | grep -q 'class MenuNetLevelSummary "MenuNetLevelSummary" .*state="Shown blue=1 red=1 ' ||
    fail "client $side's match ended without the summary of both sides"
done
# Each machine went through one round into the end of the game.
states() { sed -n "s/^\[GameModeRounded\] state \(-\?[0-9]*\) -> \([0-9]*\) .*/\2/p" "$1/Zephyrix/out/crash.log" | tr '\n' ' '; }
for side in one two; do
  case "$(states $side)" in
    *"10 11 12 "*) ;;
    *) fail "client $side's round went $(states $side)" ;;
  esac
done
ending() { sed -n 's/^\[GameModeTeamDeathmatch\] the match ends: //p' "$1/Zephyrix/out/crash.log" | head -n 1; }
end=$(ending server)
[ -n "$end" ] || fail "the server's match never ended"
for side in one two; do
  [ "$(ending $side)" = "$end" ] || fail "client $side ended with \"$(ending $side)\", the server with \"$end\""
done
exit 0
