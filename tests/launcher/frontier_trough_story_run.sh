#!/bin/sh
# The trough's horseshoe found in the story and kept by the profile, across
# two programs: usage frontier_trough_story_run.sh PROGRAM DATA. The first
# program walks the menus with the developer keys to the story screen,
# whose difficulty page a player with no story lands on, starts a new game
# on medium and rides the Frontier from the grid to the water trough by the
# corral, where the use key takes the horseshoe: the world dump shows it
# there and then taken, the run's log names it once. A second program opens
# the framework's secrets gallery on the same profile: the horseshoe is the
# one found card. A third program, without the developer keys so that its
# saves are the story's, rides the campaign's Frontier the same way past the
# sensor short of the trough, which writes the story's autosave; a fourth,
# with the developer keys again, opens the story screen on its continue
# scene over that autosave, and Enter on "ID_CONTINUE" loads the Frontier
# from it: the quad stands by the trough, not on the grid, and the horseshoe
# the profile found lies taken.
set -u
program=$1
data=$2
what="trough story"
. "$(dirname "$0")/menu_run_helpers.sh"
menu_run_copy frontier-trough-story-run

keys=-debugconf=Data/debugconf_devkeys.scr
menu_run FrontierTroughStory 3000 $keys -dump-ui-at 420 -dump-world-filter SecretItem -dump-world-at 2700,2900
dump_at FrontierTroughStory.txt 420 | grep -qF 'class MenuStoryMode "GameStoryModeMenu"' ||
  fail "frame 420 shows no story screen"
dump_at FrontierTroughStory.txt 420 | grep -qF 'UIButton "ID_BTN_MEDIUM" visible=1 enabled=1 focus=1' ||
  fail "frame 420: the difficulty page does not stand on medium"
expect FrontierTroughStory '] Message 1 GameStoryModeMenu/ID_MENU_DIFF_LEVEL/ID_BTN_MEDIUM -> GameStoryModeMenu'
expect FrontierTroughStory 'Level Data/Maps/Frontier/Frontier.exp loaded'
sed -n '/^World at frame 2700:/,/^World at frame 2900:/p' FrontierTroughStory.txt |
  grep -q '^SecretItem "TroughSecret" .* secret=103 taken=no active$' || fail "frame 2700: the horseshoe is not there to take"
sed -n '/^World at frame 2900:/,$p' FrontierTroughStory.txt >after.txt
grep -q '^SecretItem "TroughSecret" .* secret=103 taken=yes inactive$' after.txt || fail "frame 2900: the horseshoe was not taken"
grep -q '^SecretItem "ChurchSecret" .* secret=101 taken=no active$' after.txt || fail "frame 2900: the chapel's secret went too"
log=$(tail -n 1 FrontierTroughStory.txt | sed -n 's/.*crash log \(.*\)$/\1/p')
[ -n "$log" ] && [ -f "$log" ] || fail "no log named in the summary"
[ "$(grep -c '^Secret 103 "TroughHorseshoe" collected from "TroughSecret"$' "$log")" -eq 1 ] ||
  fail "the log does not name the horseshoe once"

menu_run FrameworkSecrets 700 $keys -dump-ui-at 620
dump_at FrameworkSecrets.txt 620 >gallery.txt
grep -qF 'class MenuSecrets "MenuSecrets"' gallery.txt || fail "frame 620 shows no secrets gallery"
grep -qF 'text="Secrets found 1 of 3"' gallery.txt || fail "frame 620: the gallery does not count the one found"
grep -qF 'IUIText "VT_Name" visible=1 text="The trough'"'"'s horseshoe"' gallery.txt ||
  fail "frame 620: the gallery shows no horseshoe"

menu_run StoryTroughSave 2300
expect StoryTroughSave 'Level Data/Maps/Frontier/Frontier.exp loaded'
[ -n "$(find data/Zephyrix/out -name 'autosave_story.sav' | head -1)" ] || fail "StoryTroughSave: no story autosave written"

menu_run StoryContinue 900 $keys -dump-ui-at 420 -dump-world-filter RaceCarQuad -dump-world-filter SecretItem -dump-world-at 880
dump_at StoryContinue.txt 420 >continue.txt
grep -qF 'page continue, levels 2/2 &Episode_Frontier& &Episode_Oval&, selected 0, continue 0 from autosave_story' continue.txt ||
  fail "frame 420: the story screen does not go on from the autosave"
grep -qF 'UIButton "ID_CONTINUE" visible=1 enabled=1 focus=1' continue.txt || fail "frame 420: ID_CONTINUE is not the focused button"
expect StoryContinue '] Message 1 GameStoryModeMenu/ID_MENU_CONTINUE/ID_CONTINUE -> GameStoryModeMenu'
expect StoryContinue 'Level Data/Maps/Frontier/Frontier.exp loaded'
# The autosave was made with the quad at the sensor, 27000 across: it rolls
# on from there towards the trough; the grid lies south of 15000.
sed -n '/^World at frame 880:/,$p' StoryContinue.txt |
  grep -Eq '^RaceCarQuad "PlayerQuad" .* pos=\((2[4-7][0-9]{3})\.[0-9],-?[0-9.]+,3[01][0-9]{3}\.[0-9]\)' ||
  fail "frame 880: the quad does not stand where the autosave left it"
# The autosave was made before the horseshoe was taken, but the profile found
# it: the fresh Frontier has it lying taken, the chapel's still to find.
sed -n '/^World at frame 880:/,$p' StoryContinue.txt >continued.txt
grep -q '^SecretItem "TroughSecret" .* secret=103 taken=yes inactive$' continued.txt ||
  fail "frame 880: the horseshoe the profile found lies in the Frontier again"
grep -q '^SecretItem "ChurchSecret" .* secret=101 taken=no active$' continued.txt || fail "frame 880: the chapel's secret went too"
exit 0
