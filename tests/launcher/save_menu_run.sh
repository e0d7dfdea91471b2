#!/bin/sh
# A save made through the menus, loaded by a new program: usage
# save_menu_run.sh PROGRAM DATA. A recording on the Frontier breaks into the
# pause menu at 20 s (frame 1200), goes down to its save row, opens the save
# screen and saves in the first menu slot it preselects; the screen's slots
# and caption are dumped while it stands. The save and its thumbnail are
# written beside each other. A new program started on the save with -load
# goes on from it: its people walk on frame for frame as in the saving run
# after the save, and its first dump is the world the save was made in.
# A third program walks the menus with the developer keys to the framework's
# single-player hub and its load button: the load screen lists the save as
# the Frontier's with its date, and loads that same world.
set -e
program=$1
data=$2
. "$(dirname "$0")/save_load_helpers.sh"
save_load_copy save-menu-run
save=menusave_story0
save_load_runs NewAI

escape=1
down=208
enter=28
# The presses, each down in its frame and up in the next: Escape, five times
# Down (resume, restart, options, leaderboards, quit, save), Enter on the
# save row, Enter on the save screen's save button.
presses="1200:$escape 1260:$down 1280:$down 1300:$down 1320:$down 1340:$down 1380:$enter 1460:$enter"
save_load_presses Frontier 25 "$presses" SaveMenu

# The saving run: the save screen dumped while it stands, the people in each
# frame of the window from just before the save.
first=1450
"$program" --wd -frames $((first + window)) -input=SaveMenu.rec -play -trace-ui -dump-ui-at 1440 \
  $dumps "$(seq -s, "$first" $((first + window)))" >saved.txt 2>/dev/null || fail "the saving run failed"
grep -q '^\[UI frame [0-9]*\] Shown MenuInGame$' saved.txt || fail "Escape opened no pause menu"
grep -q '^\[UI frame [0-9]*\] Message 1 MenuInGame/ID_BUTTONS/ButtonSave -> MenuInGame$' saved.txt ||
  fail "the pause menu's save row was not pressed"
grep -q '^\[UI frame [0-9]*\] Shown GameSaveMenu$' saved.txt || fail "the save row opened no save screen"
ui=$(sed -n '/^UI at frame 1440:/,/^World at frame /p' saved.txt)
echo "$ui" | grep -q 'class MenuSave "GameSaveMenu" .*focus "GameSaveMenu/G_Buttons/ButtonSave" state="Shown, save screen, kind 1' ||
  fail "frame 1440 shows no save screen with its save button focused"
[ "$(echo "$ui" | grep -c 'IUIText "Label" visible=1 text="- empty slot -"')" -eq 7 ] ||
  fail "the save screen does not list seven empty menu slots"
echo "$ui" | grep -q 'UIListBox "ListMenuSaves" .*selected=0 ' || fail "the first menu slot is not preselected"
grep -qx "save written to out/saves/$save.sav" saved.txt || fail "no save line for $save"
[ -s Zephyrix/out/saves/$save.sav.tga ] || fail "no thumbnail beside the save"
tr -d '\000' <Zephyrix/out/saves/$save.sav | grep -q ', Frontier' || fail "the save's description names no Frontier"
split_dumps saved.txt saved
[ -s saved/$first ] || fail "the saving run dumped no people"

# The new program on the save.
save_load_resume $first
save_load_compare $first same

# The load screen of the hub: Right and Enter on the race's main menu, Enter
# on the framework's single player, No to the sign-in question, Down three
# times to the hub's load button, Enter, and Enter on the load screen.
presses="100:205 120:$enter 210:$enter 300:$enter 370:$down 390:$down 410:$down 430:$enter 520:$enter"
save_load_presses "" 60 "$presses" HubLoad
: >Zephyrix/out/FirstRun.scr
"$program" --wd -nologos -frames 700 -debugconf=Data/debugconf_devkeys.scr -input=HubLoad.rec -play -trace-ui \
  -dump-ui-at 500 $dumps "$(seq -s, 540 2 664)" >hub.txt 2>/dev/null || fail "the hub's load run failed"
grep -q '^\[UI frame [0-9]*\] Shown GameLoadMenu$' hub.txt || fail "the hub's load button opened no load screen"
ui=$(sed -n '/^UI at frame 500:/,/^World at frame /p' hub.txt)
echo "$ui" | grep -q 'class MenuLoad "GameLoadMenu" .*focus "GameLoadMenu/G_Buttons/ButtonLoad" state="Shown, load screen, kind 1' ||
  fail "frame 500 shows no load screen with its load button focused"
echo "$ui" | grep -Eq 'IUIText "Label" visible=1 text="Frontier, [0-9]{2} [A-Z][a-z]{2} [0-9]{4}, [0-9]{1,2}:[0-9]{2}"' ||
  fail "the load screen does not list the save as the Frontier's with its date"
grep -q '^\[UI frame [0-9]*\] Message 1 GameLoadMenu/G_Buttons/ButtonLoad -> GameLoadMenu$' hub.txt ||
  fail "the load button was not pressed"
split_dumps hub.txt hub
shown=
for f in $(seq 540 2 664); do
  [ -s hub/$f ] && { shown=$f; break; }
done
[ -n "$shown" ] || fail "the load screen's load showed no Frontier"
same hub/$shown coarse/$loaded || {
  diff coarse/$loaded hub/$shown >&2 || true
  fail "the load screen loaded another world than -load did"
}
echo "save menu run: the save from the pause menu's row loads into the same Frontier by -load and from the hub's load screen; $compared frames alike"
