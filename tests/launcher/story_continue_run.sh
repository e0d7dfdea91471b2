#!/bin/sh
# The story's Continue across two programs: usage story_continue_run.sh
# PROGRAM DATA. The first program starts the campaign from the menus and
# quick-saves the Frontier with F5; a new program with the developer keys
# opens the story screen on its continue scene with that save as the one to
# go on from, and Enter on "ID_CONTINUE" loads the Frontier from it. A third
# program takes "ID_CHOOSE_MAP" instead: the map choice takes the story
# screen's save over, asks before a start would overwrite it, and Yes goes
# through the difficulty screen into the Frontier. Every program ends
# cleanly.
set -u
program=$1
data=$2
what="story continue"
. "$(dirname "$0")/menu_run_helpers.sh"
menu_run_copy story-continue-run

menu_run StorySave 700
expect StorySave 'Level Data/Maps/Frontier/Frontier.exp loaded'
save=$(find data/Zephyrix/out -name 'quicksave_story1.sav' | head -1)
[ -n "$save" ] || fail "StorySave: no quick save of the story written"

menu_run StoryContinue 900 -debugconf=Data/debugconf_devkeys.scr -dump-ui-at 420
dump_at StoryContinue.txt 420 | grep -qF 'class MenuStoryMode "GameStoryModeMenu"' || fail "frame 420 shows no story screen"
dump_at StoryContinue.txt 420 | grep -qF 'page continue, levels 2/2' || fail "frame 420: the story screen is not on its continue scene"
dump_at StoryContinue.txt 420 | grep -qF 'continue 0 from quicksave_story1' ||
  fail "frame 420: the story screen does not go on from the first program's save"
dump_at StoryContinue.txt 420 | grep -qF 'UIButton "ID_CONTINUE" visible=1 enabled=1 focus=1' ||
  fail "frame 420: ID_CONTINUE is not the focused button"
expect StoryContinue '] Message 1 GameStoryModeMenu/ID_MENU_CONTINUE/ID_CONTINUE -> GameStoryModeMenu'
expect StoryContinue 'Level Data/Maps/Frontier/Frontier.exp loaded'

menu_run StoryChooseMap 1100 -debugconf=Data/debugconf_devkeys.scr -dump-ui-at 600,780
dump_at StoryChooseMap.txt 600 | grep -qF \
  'class MenuChooseMap "GameSelectMapMenu" layout "data\menu\scr\GameSelectMapMenu.xui"' ||
  fail "frame 600 shows no map choice"
dump_at StoryChooseMap.txt 600 | grep -qF 'page map choice, levels 2/2 &Episode_Frontier& &Episode_Oval&, selected 0, continue 0 from quicksave_story1' ||
  fail "frame 600: the map choice does not hold the story screen's save"
expect StoryChooseMap '] Message 1 GameSelectMapMenu/MENU_SELECT_MAP/ID_SELECT -> GameSelectMapMenu'
expect StoryChooseMap '] Message 1 MenuYesNoDialog/DialogWindow/ButtonYes -> MenuYesNoDialog'
dump_at StoryChooseMap.txt 780 | grep -qF 'class MenuSelectDifficulty "MenuSelectDifficulty"' ||
  fail "frame 780 shows no difficulty screen"
expect StoryChooseMap '] Message 1 MenuSelectDifficulty/ID_MENU_DIFF_LEVEL/ID_BTN_MEDIUM -> MenuSelectDifficulty'
expect StoryChooseMap 'Level Data/Maps/Frontier/Frontier.exp loaded'
exit 0
