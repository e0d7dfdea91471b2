#!/bin/sh
# The whole campaign played from the menus by one recording: usage
# campaign_run.sh PROGRAM DATA. With the developer keys the player starts a
# new game on the framework's hub on medium and rides the Frontier, the
# campaign's first level, to its flag; its results are left with Enter and
# the episode's end stands with the episode's name, then the Oval, the next
# and last level, loads once. Ridden to its flag and left the same way, it
# ends the game: the game's end stands, then the closing pictures show their
# two slides, Enter ends them with the one fade, and the credits follow.
set -u
program=$1
data=$2
what="campaign"
. "$(dirname "$0")/menu_run_helpers.sh"
menu_run_copy campaign-run

# The frame of the first traced line holding TEXT, or nothing.
frame_of() { # name text
  grep -m1 -F -- "$2" "$1.txt" | sed -n 's/^\[UI frame \([0-9]*\)\].*/\1/p'
}
count() { # name text
  cat "$1.txt" "$1.err" | grep -cF -- "$2"
}

menu_run FrameworkCampaign 28500 -debugconf=Data/debugconf_devkeys.scr -dump-ui-at 20990,21340,26600,27550,27800,28400
expect FrameworkCampaign '] Message 1 MenuSingleplayer/ID_MENU_DIFF_LEVEL/ID_BTN_MEDIUM -> MenuSingleplayer'
expect FrameworkCampaign 'Level Data/Maps/Frontier/Frontier.exp loaded'
# The Frontier won on the player's own wheels, not ended for him by force.
expect_ui FrameworkCampaign 20990 'IUIText "T_Title" visible=1 text="YOU WON!"'
left=$(frame_of FrameworkCampaign '] Message 1 MenuInGameResultSimpleRace/G_KBMenu/KB_Continue')
ended=$(frame_of FrameworkCampaign '] Shown MenuEpisodeFinished')
[ -n "$left" ] && [ -n "$ended" ] && [ "$left" -lt "$ended" ] ||
  fail "the episode's end does not follow the Frontier's results (left at '$left', shown at '$ended')"
expect_ui FrameworkCampaign 21340 \
  'class MenuEpisodeFinished "MenuEpisodeFinished" layout "data\menu\scr\MenuEpisodeFinished.xui"'
expect_ui FrameworkCampaign 21340 'IUIText "T_EpisodeEnd" visible=1 text="The Frontier"'
expect_ui FrameworkCampaign 21340 'IUIText "T_GameEnd" visible=0'
# The next level comes once, after the episode's end.
[ "$(count FrameworkCampaign 'Level Data/Maps/Oval/Oval.exp loaded')" -eq 1 ] || fail "the Oval did not load once"
[ "$(count FrameworkCampaign 'Level Data/Maps/Frontier/Frontier.exp loaded')" -eq 1 ] || fail "the Frontier loaded again"
gone=$(frame_of FrameworkCampaign '] Hidden MenuEpisodeFinished')
loading=$(grep -F '] Shown MenuLoading' FrameworkCampaign.txt | sed -n '2s/^\[UI frame \([0-9]*\)\].*/\1/p')
[ -n "$gone" ] && [ -n "$loading" ] && [ "$loading" -ge "$gone" ] ||
  fail "the Oval's loading does not follow the episode's end (end gone at '$gone', loading at '$loading')"
# The Oval ends the game: the game's words, not the episode's.
[ "$(count FrameworkCampaign '] Shown MenuEpisodeFinished')" -eq 2 ] || fail "the episode's end did not stand twice"
expect_ui FrameworkCampaign 26600 \
  'IUIText "T_GameEnd" visible=1 text="The end of the road: every race of the campaign is won."'
expect_ui FrameworkCampaign 26600 'IUIText "T_EpisodeEnd" visible=0'
# The closing pictures, slide by slide, then the credits.
expect_ui FrameworkCampaign 27550 \
  'class MenuFinalArtworks "MenuFinalArtworks" layout "data\menu\scr\MenuFinalArtworks.xui"'
expect_ui FrameworkCampaign 27550 'IUIImage "I_ARTWORK" visible=1 texture="loading_simple_race.dds"'
expect_ui FrameworkCampaign 27800 'class MenuFinalArtworks "MenuFinalArtworks"'
expect_ui FrameworkCampaign 27800 'IUIImage "I_ARTWORK" visible=1 texture="loading_free_race.dds"'
[ "$(count FrameworkCampaign '] Shown MenuFinalArtworks')" -eq 1 ] || fail "the closing pictures did not show once"
expect_ui FrameworkCampaign 28400 \
  'class KelvoCreditsMenu "GameCreditsMenu" layout "data\menu\scr\GameCreditsMenu.xui"'
dump_at FrameworkCampaign.txt 28400 | grep -q '^screen .* class MenuFinalArtworks ' && fail "frame 28400: the closing pictures stand on"
# The run's own table is the Oval's: the player's three laps in a time of his.
grep -q '^Race results: 3 laps, 1 racers$' FrameworkCampaign.txt || fail "no results of the Oval"
grep -Eq '^ +1 +.* 3 +[0-9]+\.[0-9]{3} +[0-9]+$' FrameworkCampaign.txt || fail "the player's Oval has no time of his"
tail -n 1 FrameworkCampaign.txt | grep -q '^Zephyrix run ended: level Oval, 28500 frames' || fail "no summary of the Oval"
exit 0
