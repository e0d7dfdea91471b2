#!/bin/sh
# The bundled quick-race recording played as a player would: usage
# quick_race_run.sh PROGRAM DATA. From the main menu, with no level named,
# the player takes single player, the quick event and the first quad in the
# garage, watches the race's film, rides (idly) to the forced end and
# continues on the results: the run ends on the main menu with the race
# gone and prints the race's standings. A second run on the profile the
# first saved goes past the film, seen already, straight to the load.
set -e
program=$1
data=$2
rm -rf quick-race-run
cp -r "$data" quick-race-run
cd quick-race-run
rm -rf Zephyrix/out
# The player saw the game's first start: the menus open on the main menu.
mkdir -p Zephyrix/out && : >Zephyrix/out/FirstRun.scr
"$program" --wd -nologos -input=Data/Recordings/QuickRace.rec -play -frames 10220 -trace-ui -dump-ui-at 10170 \
  >first.txt 2>/dev/null
"$program" --wd -nologos -input=Data/Recordings/QuickRace.rec -play -frames 1200 -trace-ui >second.txt 2>/dev/null

fail() { echo "quick race run: $1" >&2; exit 1; }
shown_at() { sed -n "s/^\[UI frame \([0-9]*\)\] Shown $2\$/\1/p" "$1" | head -n 1; }
at_end() { sed -n '/^UI at frame 10170:/,$p' first.txt; }

for screen in GameKelvaraMenu GameEventMenu GameGarageMenu GameRaceIntroCutscene MenuLoading \
    MenuInGameResultSimpleRace; do
  [ -n "$(shown_at first.txt $screen)" ] || fail "no $screen"
done
film=$(shown_at first.txt GameRaceIntroCutscene)
load=$(shown_at first.txt MenuLoading)
[ $((load - film)) -ge 120 ] || fail "the film did not play ($film to $load)"
grep -q '^Race results: 3 laps, 9 racers$' first.txt || fail "no standings"
grep -qE '^ +[0-9]+  root +[0-9]+ +DNF +[0-9]+$' first.txt || fail "no player row"
at_end | grep -q '^screen .* class KelvoMainMenu "MenuMain" .*state="Shown"' || fail "not on the main menu"
if at_end | grep -q '^screen [0-9]* level "BrimelModule"'; then fail "the race level is still up"; fi

film=$(shown_at second.txt GameRaceIntroCutscene)
load=$(shown_at second.txt MenuLoading)
[ -n "$film" ] && [ -n "$load" ] || fail "second run did not reach the load"
[ $((load - film)) -lt 30 ] || fail "the film played again ($film to $load)"
