#!/bin/sh
# The story screen walked by a player with the developer keys: usage
# story_mode_run.sh PROGRAM DATA. From the race's main menu to the
# framework's, single player (No to the sign-in question), the hub's story
# mode: a player with no story yet lands on the story screen's difficulty
# page with medium focused, and medium fades out into the campaign's first
# level, the Frontier.
set -u
program=$1
data=$2
rm -rf story-mode-run
mkdir story-mode-run || exit 1
cd story-mode-run || exit 1
cp -r "$data" data || exit 1
rm -rf data/Zephyrix/out
mkdir -p data/Zephyrix/out || exit 1
# The player saw the game's first start: the menus open on the main menu.
: >data/Zephyrix/out/FirstRun.scr
mkdir -m 700 lock || exit 1

fail() { echo "story mode: $1" >&2; exit 1; }
dump_at() { # file frame
  sed -n "/^UI at frame $2:/,/^UI at frame \|^World at frame /p" "$1"
}
(cd data && XDG_RUNTIME_DIR="$PWD/../lock" "$program" --wd -nologos -frames 800 -debugconf=Data/debugconf_devkeys.scr \
  -input=Data/Recordings/StoryNewGame.rec -play -trace-ui -dump-ui-at 420 -dump-world-filter RaceCarQuad \
  -dump-world-at 750 >../run.txt 2>../run.err) || fail "the run failed: $(tail -3 run.err)"
expect_ui() { # frame text
  dump_at run.txt "$1" | grep -qF -- "$2" || fail "frame $1 holds no '$2'"
}
expect() { # text
  grep -qF -- "$1" run.txt run.err || fail "no '$1'"
}
expect '] Message 1 MenuSingleplayer/ID_MENU/ButtonStoryMode -> MenuSingleplayer'
expect_ui 420 'class MenuStoryMode "GameStoryModeMenu" layout "data\menu\scr\GameStoryModeMenu.xui"'
expect_ui 420 'page new game, levels 2/2 &Episode_Frontier& &Episode_Oval&, selected -1, continue -1'
expect_ui 420 'IUIGroup "ID_MENU_DIFF_LEVEL" visible=1'
expect_ui 420 'IUIGroup "ID_MENU_CONTINUE" visible=0'
expect_ui 420 'UIButton "ID_BTN_MEDIUM" visible=1 enabled=1 focus=1'
expect '] Message 1 GameStoryModeMenu/ID_MENU_DIFF_LEVEL/ID_BTN_MEDIUM -> GameStoryModeMenu'
expect 'Level Data/Maps/Frontier/Frontier.exp loaded'
sed -n '/^World at frame 750:/,/^[A-Z]/p' run.txt | grep -q '^RaceCarQuad "PlayerQuad"' ||
  fail "frame 750 lists no quad of the Frontier"
exit 0
