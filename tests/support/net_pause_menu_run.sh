#!/bin/sh
# The pause menu of a network race over loopback: one process hosts Quarry
# with a player of its own, the other joins and plays a recording. In the
# first run the client presses Escape during the race: its pause menu offers
# to resume the race while the race goes on on both machines, and Enter on
# resume brings the race's HUD back. In the second run the client chooses
# quit and answers yes: it leaves for the main menu while the server races on.
#   net_pause_menu_run.sh PROGRAM DATA WORKDIR
# Waits are bounded: the server gets 10 s of wall clock to say where it
# listens, and both run a fixed span of game time: in the first run the
# client outlasts the server, since a player who left is no longer among its
# standings; in the second the server outlasts the client's leaving.
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
# Key presses ~20 frames apart: a menu ignores input for a moment after the
# focus moved. Escape comes at frame 900, some seconds into the race.
press() { printf 'event 0 -1 %s 0 0 1\nframe\nevent 0 -1 %s 0 0 0\nframe\nframe %s\n' "$1" "$1" "$2"; }
recording() {
  printf '\ngrain 60\nvalue 0\nvalue 0\nframe 900\n'
  press 1 60
  for key in "$@"; do press "$key" 20; done
  printf 'frame 600\n'
}
fail() {
  echo "$1"
  for side in server client; do echo "--- $side"; tail -n 40 "$work/$2/$side/out.txt"; done
  exit 1
}
# The dump of one frame, as the client printed it.
dump() { sed -n "/^UI at frame $2:/,/^UI at frame /p" "$work/$1/client/out.txt"; }
shown() { grep "^screen .* class $1 " ; }
race() { # name server-seconds client-seconds dump-frames keys...
  name=$1 serverSeconds=$2 clientSeconds=$3 frames=$4
  shift 4
  for side in server client; do
    cp -r "$data" "$work/$name/$side" && rm -rf "$work/$name/$side/Zephyrix/out" && mkdir -p "$work/$name/$side-run" ||
      exit 1
  done
  recording "$@" >"$work/$name/client/Zephyrix/Pause.rec"
  cd "$work/$name/server" || exit 1
  XDG_RUNTIME_DIR="$work/$name/server-run" "$program" --wd -seconds "$serverSeconds" -server -level Quarry -port 0 \
    >out.txt 2>err.txt &
  server=$!
  port=$(listening_port out.txt)
  if [ -z "$port" ]; then
    kill "$server" 2>/dev/null
    echo "the server never said where it listens"; cat err.txt; exit 1
  fi
  cd "$work/$name/client" || exit 1
  XDG_RUNTIME_DIR="$work/$name/client-run" "$program" --wd -seconds "$clientSeconds" -join "127.0.0.1:$port" -input=Pause.rec \
    -play -dump-ui-at "$frames" >out.txt 2>err.txt
  wait "$server"
  cd "$work" || exit 1
  for side in server client; do
    grep -q 'Race state FINAL COUNTDOWN -> RUNNING' "$name/$side/out.txt" "$name/$side/err.txt" ||
      fail "$name: the race did not start on the $side" "$name"
  done
}
mkdir -p "$work/resume" "$work/quit"

# Escape, then Enter on the focused resume button.
race resume 25 30 960,1100 28
dump resume 960 >"$work/resume/paused.txt"
shown MenuNetInGame <"$work/resume/paused.txt" | grep -q 'focus "MenuNetInGame/ID_BUTTONS/ID_MENU_NET_INGAME_EXIT"' ||
  fail "resume: no pause menu with resume focused after Escape" resume
grep -A1 'UINaviButton "ID_MENU_NET_INGAME_EXIT"' "$work/resume/paused.txt" | grep -q 'text="Resume race"' ||
  fail "resume: the resume button does not read Resume race" resume
shown HUDScreen <"$work/resume/paused.txt" | grep -q . || fail "resume: the race's HUD went with the pause" resume
dump resume 1100 >"$work/resume/resumed.txt"
shown MenuNetInGame <"$work/resume/resumed.txt" | grep -q . && fail "resume: the pause menu stayed after Enter" resume
shown HUDScreen <"$work/resume/resumed.txt" | grep -q . || fail "resume: no race HUD after resuming" resume
grep -q '^Race results: 3 laps, 2 racers' "$work/resume/server/out.txt" ||
  fail "resume: the server's race lost the pausing player" resume

# Escape, down past the next map (disabled on a client), options and the
# leaderboards to quit, Enter, left to yes, Enter.
race quit 32 25 1400 208 208 208 28 203 28
dump quit 1400 | shown KelvoMainMenu | grep -q . || fail "quit: the client is not on the main menu" quit
grep -q '^Race results: 3 laps, 1 racers' "$work/quit/server/out.txt" ||
  fail "quit: the server did not race on without the player who left" quit
exit 0
