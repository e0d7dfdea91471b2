#!/bin/sh
# The framework's front end walked by a player with the developer keys, on
# one fresh copy of the data: usage framework_front_end_run.sh PROGRAM DATA.
# The first run makes and signs in the profile Ann, opens the framework's
# main menu, its achievements, its options and display-device choice, then
# from the LAN create-game screen the map rotation, where the first map goes
# out and comes back at the end. A second program on the same write folder
# signs Ann in again and finds her rotation in the order she left it.
set -u
program=$1
data=$2
rm -rf framework-front-end-run
mkdir framework-front-end-run || exit 1
cd framework-front-end-run || exit 1
cp -r "$data" data || exit 1
rm -rf data/Zephyrix/out
mkdir -m 700 lock || exit 1

fail() { echo "framework front end: $1" >&2; exit 1; }
dump_at() { # file frame
  sed -n "/^UI at frame $2:/,/^UI at frame /p" "$1"
}
run() { # name frames dump-frames
  (cd data && XDG_RUNTIME_DIR="$PWD/../lock" "$program" --wd -nologos -online -frames "$2" \
    -debugconf=Data/debugconf_devkeys.scr -input=Data/Recordings/$1.rec -play -dump-ui-at "$3" >"../$1.txt" 2>"../$1.err") ||
    fail "$1: the run failed: $(cat "$1.err")"
}
expect() { # name frame line
  dump_at "$1.txt" "$2" | grep -qF -- "$3" || fail "$1: frame $2 holds no '$3'"
}
# The rotation's rows from the top of the list down, as the player sees them.
rotation_at() { # name frame
  dump_at "$1.txt" "$2" | sed -n '/UIListBox "ID_SELECTED_MAPS"/,/^  [A-Za-z]/p' | grep 'IUIText "Label" visible=1' |
    sed -n 's/.*text="\([^"]*\)".*pos=([0-9.]*,\([0-9.]*\)).*/\2 \1/p' | sort -n | cut -d' ' -f2 | tr '\n' ' '
}

run FrameworkFrontEnd 3800 1690,2100,2300,2400,3600,3690
expect FrameworkFrontEnd 1690 'IUIText "T_PlayerName" visible=1 text="Ann"'
expect FrameworkFrontEnd 2100 'class MenuAchivments "MenuAchivments"'
expect FrameworkFrontEnd 2100 'IUIText "T_TotalPoints" visible=1 text="Points: 0/210"'
expect FrameworkFrontEnd 2100 'IUIText "T_TotalAchivments" visible=1 text="Achievements: 0/15"'
expect FrameworkFrontEnd 2100 'IUIText "Label" visible=1 text="Ace Play Master"'
expect FrameworkFrontEnd 2300 'class MenuOptions "MenuOptions"'
expect FrameworkFrontEnd 2400 'class MenuDisplayDevice "MenuDisplayDevice"'
expect FrameworkFrontEnd 3600 'class MenuMultiplayerChooseMaps "MenuMultiplayerChooseMaps"'
[ "$(rotation_at FrameworkFrontEnd 3600)" = "Quarry_01 " ] ||
  fail "the first map did not leave the rotation: $(rotation_at FrameworkFrontEnd 3600)"
[ "$(rotation_at FrameworkFrontEnd 3690)" = "Quarry_01 Quarry_00 " ] ||
  fail "the map did not come back at the rotation's end: $(rotation_at FrameworkFrontEnd 3690)"

run FrameworkFrontEndAgain 1900 1850
expect FrameworkFrontEndAgain 1850 'class MenuMultiplayerChooseMaps "MenuMultiplayerChooseMaps"'
[ "$(rotation_at FrameworkFrontEndAgain 1850)" = "Quarry_01 Quarry_00 " ] ||
  fail "the second run's rotation is not the one left: $(rotation_at FrameworkFrontEndAgain 1850)"
exit 0
