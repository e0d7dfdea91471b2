#!/bin/sh
# The Frontier's town objective, played by a recording: before the ford the
# HUD's objective window stands hidden on the ford's text; once the player's
# quad rides onto the ford, the window shows the town's objective and the
# objectives tip blinks that the objectives changed, then blinks the key the
# player's controls file binds to show them.
# usage: frontier_town_objective_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "frontier_town_objective_run: $*" >&2; exit 1; }
rm -rf frontier-town-objective && cp -r "$data" frontier-town-objective && cd frontier-town-objective || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
"$program" --wd -seconds 45 -level Frontier -input=Data/Recordings/frontier_objectives.rec -play \
  -dump-ui-at 1200,2400,2760 >out.txt 2>err.txt || fail "the run ended with $?"
sed -n '/^UI at frame 1200:/,/^UI at frame 2400:/p' out.txt >before.txt
sed -n '/^UI at frame 2400:/,/^UI at frame 2760:/p' out.txt >after.txt
sed -n '/^UI at frame 2760:/,$p' out.txt >key.txt
grep -q '^  HUDObjective "HUDObjective" visible=1' before.txt || fail "no objective window on the HUD"
grep -q 'UIInfoWindow "ID_OBJECTIVE_WINDOW_INFO" visible=0 ' before.txt || fail "the window shows before the ford"
grep -q 'IUIText "ID_INFO" visible=0 text="Reach the ford' before.txt || fail "the ford's objective was not the last shown"
grep -q 'Ride back through town' before.txt && fail "the town's objective came up before the ford"
grep -q 'UIInfoWindow "ID_OBJECTIVE_WINDOW_INFO" visible=1 .*frame=EndShow' after.txt || fail "the window is not up after the ford"
grep -q 'IUIText "ID_INFO" visible=1 text="Ride back through town, up Main Street' after.txt ||
  fail "the window does not show the town's objective"
grep -A1 '^  HUDTipObjectives "HUDTipObjectives" visible=1' after.txt |
  grep -q 'IUIText "ID_TEXT" visible=1 text="Objectives updated" .*frame=Blink' || fail "the objectives tip does not blink"
grep -A1 '^  HUDTipObjectives "HUDTipObjectives" visible=1' key.txt |
  grep -q 'IUIText "ID_TEXT" visible=1 text="Press Tab to show the objectives" .*frame=Blink ' ||
  fail "the objectives tip does not blink the objectives key"
tail -n 1 out.txt | grep -q '^Zephyrix run ended: level Frontier, [0-9]* frames, 45.000 s of game time' || fail "no summary"
