#!/bin/sh
# The framework's single-player hub walked by a player with the developer
# keys: usage framework_hub_run.sh PROGRAM DATA. The first recording goes
# from the race's main menu to the framework's, takes single player (No to
# the sign-in question), new game and medium: the hub shows its difficulty
# page, fades out, and the campaign's first level, the Frontier, loads and
# races to its results table. The second, with the cheats on as well, holds
# the pad combination on the hub: the level start lists every level with a
# start description, and the Oval's row goes through the difficulty screen
# into the Oval.
set -u
program=$1
data=$2
what="framework hub"
. "$(dirname "$0")/menu_run_helpers.sh"
menu_run_copy framework-hub-run

run() { # name debugconf frames ui-frame world-frame
  (cd data && XDG_RUNTIME_DIR="$PWD/../lock" "$program" --wd -nologos -frames "$3" -debugconf="$2" \
    -input=Data/Recordings/$1.rec -play -trace-ui -dump-ui-at "$4" -dump-world-filter RaceCarQuad -dump-world-at "$5" \
    >"../$1.txt" 2>"../$1.err") || fail "$1: the run failed: $(tail -3 "$1.err")"
}

run FrameworkNewGame Data/debugconf_devkeys.scr 1500 400 600
expect_ui FrameworkNewGame 400 'class MenuSingleplayer "MenuSingleplayer" layout "data\menu\scr\MenuSingleplayer.xui"'
expect_ui FrameworkNewGame 400 'IUIGroup "ID_MENU_DIFF_LEVEL" visible=1'
expect_ui FrameworkNewGame 400 'IUIGroup "ID_MENU" visible=0'
expect_ui FrameworkNewGame 400 'UIButton "ID_BTN_MEDIUM" visible=1 enabled=1 focus=1'
expect FrameworkNewGame '] Message 1 MenuSingleplayer/ID_MENU_DIFF_LEVEL/ID_BTN_MEDIUM -> MenuSingleplayer'
pressed=$(sed -n 's/^\[UI frame \([0-9]*\)\] Message 1 MenuSingleplayer\/ID_MENU_DIFF_LEVEL\/ID_BTN_MEDIUM .*/\1/p' FrameworkNewGame.txt)
grep -q "^\[UI frame $pressed\] Shown MenuFadeOut" FrameworkNewGame.txt || fail "medium started no fade"
expect FrameworkNewGame 'Level Data/Maps/Frontier/Frontier.exp loaded'
expect FrameworkNewGame 'of Data/Maps/Frontier/Frontier.exp'
sed -n '/^World at frame 600:/,/^[A-Z]/p' FrameworkNewGame.txt | grep -q '^RaceCarQuad "PlayerQuad"' ||
  fail "frame 600 lists no quad of the Frontier"
expect FrameworkNewGame 'Race results: '

run FrameworkLevelStart Data/debugconf_cheats.scr 1200 450 1100
expect_ui FrameworkLevelStart 450 'class MenuStartLevel "MenuStartLevel" layout "data\menu\scr\MenuStartLevel.xui"'
for title in Meadow Quarry Oval Frontier; do
  expect_ui FrameworkLevelStart 450 "IUIText \"Label\" visible=1 text=\"$title\""
done
# The rows are found by their titles: the list holds every level with a
# start description, so another level moves the Oval's row number.
oval_row=$(dump_at FrameworkLevelStart.txt 450 |
  sed -n '/UIButton "LevelButtonDummyListAvailableLevels_/{s/.*LevelButtonDummyListAvailableLevels_\([0-9]*\)".*/\1/;h;};/IUIText "Label" visible=1 text="Oval"/{x;p;q;}')
[ -n "$oval_row" ] || fail "the level start has no Oval row"
expect FrameworkLevelStart "] Message 1 MenuStartLevel/ID_MENU/ListAvailableLevels/ListAvailableLevels_ItemGroup/LevelButtonDummyListAvailableLevels_$oval_row -> M"
expect FrameworkLevelStart '] Shown MenuSelectDifficulty'
expect FrameworkLevelStart 'Level Data/Maps/Oval/Oval.exp loaded'
sed -n '/^World at frame 1100:/,/^[A-Z]/p' FrameworkLevelStart.txt | grep -q '^RaceCarQuad "PlayerQuad"' ||
  fail "frame 1100 lists no quad of the Oval"
exit 0
