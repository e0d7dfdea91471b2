#!/bin/sh
# Hosts FrontierArena in one process of the program and joins it from
# another over loopback. The arena's team game brings the choice of a side
# and a class up on the client when its round opens: the client's UI dump
# shows the screen with the blue side's thirteen classes, and its
# recording's Down key moves the choice from the gunslinger to the miner.
#   net_class_choice_run.sh PROGRAM DATA WORKDIR
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in server client; do
  cp -r "$data" "$work/$side" && mkdir -p "$work/$side-run" || exit 1
done
cd "$work/server" || exit 1
XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -realtime -seconds 34 -server -level FrontierArena -port 0 \
  </dev/null >out.txt 2>err.txt &
server=$!
port=$(listening_port out.txt 60)
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null
  echo "the server never said where it listens"; cat err.txt; exit 1
fi
cd "$work/client" || exit 1
# The recording presses Down at frame 1500, and Enter on the chosen row.
XDG_RUNTIME_DIR="$work/client-run" "$program" --wd -realtime -seconds 29 -join "127.0.0.1:$port" \
  -input=Data/Recordings/ArenaClassChoice.rec -play -dump-ui-at 1450,1540,1640 </dev/null >out.txt 2>err.txt
wait "$server"
cd "$work"
fail() {
  echo "$1"
  for side in server client; do echo "--- $side"; cat "$side/out.txt"; cat "$side/Zephyrix/out/crash.log"; done
  exit 1
}
grep -q '^\[CNetSession::Join\] client 1 joined$' server/Zephyrix/out/crash.log || fail "the server saw no join"
# One UI dump: the lines from its "UI at frame N:" header to the next one.
dump() { awk -v f="UI at frame $1:" '$0 == f { on = 1; next } /^UI at frame / { on = 0 } on' client/out.txt; }
dump 1450 | grep -q 'class MenuNetSelectTeam "MenuNetSelectTeam" .*state="Shown"' ||
  fail "the client's round opened without the class choice"
dump 1450 | grep -q 'UIListBox "L_ClassList" visible=1 .*items=13 ' || fail "the class list has not thirteen rows"
dump 1450 | grep -q 'IUIText "T_TeamName" visible=1 text="the blue team"' || fail "the first show took no side"
dump 1450 | grep -q 'UIButton "ButtonDummyL_ClassList_0" visible=1 .*selected=1' || fail "the first class is not chosen"
dump 1540 | grep -q 'UIButton "ButtonDummyL_ClassList_1" visible=1 .*selected=1' ||
  fail "the recording's Down did not choose the next class"
exit 0
