#!/bin/sh
# Two secrets found in the story and browsed in the gallery, across four
# programs on one profile: usage secrets_gallery_run.sh PROGRAM DATA. The
# first two start the story from the menus with the developer keys and ride
# the Frontier, one to the water trough's horseshoe, one to the scroll under
# the general store's steps, each taken with the use key. A third turns the
# subtitles on in the framework's game options. A fourth opens the hub's
# secrets gallery, which counts the two found and shows both cards, moves to
# the scroll, a Memories card, and opens its viewer: the card's recording
# plays with its speaker's subtitle over the movie background, and the
# subtitle goes once the recording has ended.
set -u
program=$1
data=$2
what="secrets gallery"
. "$(dirname "$0")/menu_run_helpers.sh"
menu_run_copy secrets-gallery-run

# The run's log names the secret taken, once.
collected_once() { # name line
  log=$(tail -n 1 "$1.txt" | sed -n 's/.*crash log \(.*\)$/\1/p')
  [ -n "$log" ] && [ -f "$log" ] || fail "$1: no log named in the summary"
  [ "$(grep -cxF -- "$2" "$log")" -eq 1 ] || fail "$1: the log does not say '$2' once"
}

keys=-debugconf=Data/debugconf_devkeys.scr
menu_run FrontierTroughStory 3000 $keys
collected_once FrontierTroughStory 'Secret 103 "TroughHorseshoe" collected from "TroughSecret"'
menu_run StoryScrollRide 3400 $keys
expect StoryScrollRide '] Message 1 GameStoryModeMenu/ID_MENU_DIFF_LEVEL/ID_BTN_MEDIUM -> GameStoryModeMenu'
collected_once StoryScrollRide 'Secret 102 "StoreScroll" collected from "StoreSecret"'

menu_run FrameworkSubtitlesOn 600 $keys -dump-ui-at 455
expect_ui FrameworkSubtitlesOn 455 'class MenuOptionsGame "MenuOptionsGame"'
expect_ui FrameworkSubtitlesOn 455 'IUIText "OptionText" visible=1 text="On"'
expect FrameworkSubtitlesOn '] Message 1 MenuOptionsGame/ButtonOk -> MenuOptionsGame'

menu_run FrameworkSecretsMemories 960 $keys -dump-ui-at 620,800,930
expect_ui FrameworkSecretsMemories 620 'class MenuSecrets "MenuSecrets"'
expect_ui FrameworkSecretsMemories 620 'text="Secrets found 2 of 3"'
expect_ui FrameworkSecretsMemories 620 'IUIText "VT_Name" visible=1 text="The trough'"'"'s horseshoe"'
expect_ui FrameworkSecretsMemories 620 'IUIText "VT_Name" visible=1 text="The store'"'"'s scroll"'
expect FrameworkSecretsMemories '] Message 1 MenuSecrets/G_Content/G_Menu/B_Secret_01 -> MenuSecrets'
expect_ui FrameworkSecretsMemories 800 'class MenuSecret "MenuSecret" layout "data\menu\scr\MenuSecret.xui"'
expect_ui FrameworkSecretsMemories 800 'IUIText "T_ProgressInfo" visible=1 text="Card 2 of 3"'
# A Memories card shows no name or description: its recording speaks.
expect_ui FrameworkSecretsMemories 800 'IUIText "T_Name" visible=1 text=""'
expect FrameworkSecretsMemories '] Sound2D Data/Sounds/Speech/Secrets/Dace_01.wav'
expect_ui FrameworkSecretsMemories 800 \
  'class UIGameMovieBackgroundQX "MovieBackground" layout "data\menu\scr\MovieBackground.xui"'
expect_ui FrameworkSecretsMemories 800 'IUIGroup "Subtitle" visible=1'
expect_ui FrameworkSecretsMemories 800 \
  'IUIText "SubtitleText" visible=1 text="Dace: That map cost me a horse and a winter. The old road'"'"'s still under the dust."'
expect_ui FrameworkSecretsMemories 930 'class MenuSecret "MenuSecret"'
dump_at FrameworkSecretsMemories.txt 930 | grep -qF 'IUIText "SubtitleText" visible=1' &&
  fail "FrameworkSecretsMemories: frame 930: the subtitle outlives its recording"
exit 0
