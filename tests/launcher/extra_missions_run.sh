#!/bin/sh
# The extra missions walked by a player with the developer keys: usage
# extra_missions_run.sh PROGRAM DATA. On a fresh profile the hub's extra
# missions say that none is open and OK leads back to the hub. A second
# program, with the cheats on as well, holds the hub's pad combination,
# which completes the story; back from the level start it opens the extra
# missions again: they hand over to the mission choice, which lists the
# Frontier at dusk, and its Select and medium start it; the race ends with
# its results table.
set -u
program=$1
data=$2
what="extra missions"
. "$(dirname "$0")/menu_run_helpers.sh"
menu_run_copy extra-missions-run

run() { # name debugconf switches...
  name=$1
  conf=$2
  shift 2
  (cd data && XDG_RUNTIME_DIR="$PWD/../lock" "$program" --wd -nologos -debugconf="$conf" "$@" \
    -input=Data/Recordings/$name.rec -play -trace-ui >"../$name.txt" 2>"../$name.err") ||
    fail "$name: the run failed: $(tail -3 "$name.err")"
}

run FrameworkExtraMissionsLocked Data/debugconf_devkeys.scr -frames 700 -dump-ui-at 560,690
expect_ui FrameworkExtraMissionsLocked 560 'class MenuExtraMissions "MenuExtraMissions"'
expect_ui FrameworkExtraMissionsLocked 560 'No extra mission is open yet.'
expect_ui FrameworkExtraMissionsLocked 690 'class MenuSingleplayer "MenuSingleplayer"'
expect FrameworkExtraMissionsLocked '] Message 1 MenuYesNoDialog/'

# The extra mission starts no opponents of its own: the run asks for four,
# whose finish lets the race's forced end close it.
run FrameworkExtraMissions Data/debugconf_cheats.scr -seconds 170 -ai 4 -dump-ui-at 760
expect_ui FrameworkExtraMissions 760 'class MenuChooseMapExtra "MenuChooseMapExtra"'
expect_ui FrameworkExtraMissions 760 'levels 1/1 &Episode_FrontierDusk&'
expect FrameworkExtraMissions '] Message 1 MenuChooseMapExtra/MENU_SELECT_MAP/ID_SELECT -> MenuChooseMapExtra'
expect FrameworkExtraMissions 'Level Data/MapsExtra/FrontierDusk/FrontierDusk.exp loaded'
expect FrameworkExtraMissions 'Race state FINISHING -> FINISHED'
grep -q '^Race results: 3 laps, 5 racers$' FrameworkExtraMissions.txt || fail "FrameworkExtraMissions: the race did not end"
exit 0
