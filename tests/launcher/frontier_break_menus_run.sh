#!/bin/sh
# The Frontier's break menus over a whole lap, played by a recording: past
# the saloon the bartender's town line goes into the log with the HUD's tip of
# the logs key, and the logs key opens
# it over the stopped race; on the river's bank by the ford the level asks its question in the
# simple frame with No focused, and Enter on No lets the race run on; the
# pause menu's quick-load key asks first, and No resumes the race without
# loading; the rider finishes and the results table follows.
# usage: frontier_break_menus_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "frontier_break_menus_run: $*" >&2; exit 1; }
rm -rf frontier-break-menus && cp -r "$data" frontier-break-menus && cd frontier-break-menus || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
"$program" --wd -seconds 150 -level Frontier -input=Data/Recordings/FrontierBreakMenus.rec -play \
  -dump-ui-at 1000,1080,1120,1160,5870,5930,6160,6180,6230,6320 >out.txt 2>err.txt || fail "the run ended with $?"
at() { sed -n "/^UI at frame $1:/,/^UI at frame $2:/p" out.txt >"$1.txt"; }
at 1000 1080; at 1080 1120; at 1120 1160; at 1160 5870; at 5870 5930; at 5930 6160; at 6160 6180; at 6180 6230; at 6230 6320
sed -n '/^UI at frame 6320:/,$p' out.txt >6320.txt
# The race clock's minutes, seconds and hundredths as the HUD shows them.
clock() { sed -n 's/^ *IUIText "RaceTimer_Pos_\([123]\)" visible=1 text="\([0-9]*\)".*/\2/p' "$1.txt" | tr -d '\n'; }
shown() { grep -q "^screen [0-9]* level \"KelvoMenu\" .* class $2 .*state=\"Shown" "$1.txt"; }

tip='IUIText "ID_TEXT" visible=1 text="Press I to show the logs"'
grep -q "$tip" 1000.txt && fail "a logs tip before the town's line"
grep -q "$tip" 1120.txt || fail "no logs tip with the town's line"
shown 1120 MenuLogs || fail "the logs key did not open the log"
[ "$(grep -c 'IUIText "Label" visible=1 text="The first houses of town: the stable, the saloon and the forge line Main Street."' 1120.txt)" = 1 ] ||
  fail "the log does not hold the town's line once"
[ -n "$(clock 1080)" ] && [ "$(clock 1080)" = "$(clock 1120)" ] || fail "the race ran on under the log"
shown 1160 MenuLogs && fail "the logs key left the log up"
grep -q '^screen [0-9]* level "KelvoMenu" .* class MenuIngameDialog .*focus "MenuIngameDialog/G_Simple/G_Menu/B_No" state="Shown"' 5870.txt ||
  fail "the ford's question is not up on No"
grep -q '^  IUIGroup "G_Simple" visible=1' 5870.txt || fail "the question is not in the simple frame"
grep -q 'IUIText "T_Info" visible=1 text="Ask the bartender where the river runs shallow?"' 5870.txt || fail "not the ford's question"
grep -q '^hidden screen [0-9]* level "KelvoMenu" .* class MenuIngameDialog ' 5930.txt || fail "No left the question up"
shown 6160 MenuQuickLoadWarning || fail "the quick-load key did not ask"
grep -q '^screen [0-9]* level "KelvoMenu" .* class MenuYesNoDialog .*focus "MenuYesNoDialog/DialogWindow/ButtonYes"' 6160.txt ||
  fail "the quick-load question does not open on Yes"
[ -n "$(clock 6160)" ] && [ "$(clock 6160)" = "$(clock 6180)" ] || fail "the race ran on under the quick-load question"
grep -q '^hidden screen [0-9]* level "KelvoMenu" .* class MenuQuickLoadWarning ' 6230.txt || fail "No left the question up"
grep -q '^screen [0-9]* level "BrimelModule" .* class HUDScreen ' 6320.txt || fail "no HUD over the race after No"
[ "$(clock 6230)" != "$(clock 6320)" ] || fail "the race stands after No"
grep -q '^Race results: 1 laps, 7 racers' out.txt || fail "no results table"
grep -qE '^ +[0-9]  root +1 +[0-9]+[.][0-9]{3} ' out.txt || fail "the rider did not finish: $(grep root out.txt)"
tail -n 1 out.txt | grep -q '^Zephyrix run ended: level Frontier, [0-9]* frames, 150.000 s of game time' || fail "no summary"
