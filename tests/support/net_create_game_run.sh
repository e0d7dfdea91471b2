#!/bin/sh
# A player sets up a LAN game in the menus and hosts it; another process
# joins it. The host's recording opens the LAN create-game screen from the
# main menu, picks the quarry's region and presses Enter; the host must
# listen, load the quarry and count the joined player, and the client must
# join and load the same map.
#   net_create_game_run.sh PROGRAM DATA WORKDIR
# Waits are bounded: the server gets 10 s of wall clock to say where it
# listens, and both run a fixed span of real time.
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in server client; do
  cp -r "$data" "$work/$side" && rm -rf "$work/$side/Zephyrix/out" && mkdir -p "$work/$side-run" || exit 1
  # The player saw the game's first start: the menus open on the main menu.
  mkdir -p "$work/$side/Zephyrix/out" && : >"$work/$side/Zephyrix/out/FirstRun.scr" || exit 1
done

cd "$work/server" || exit 1
XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -nologos -realtime -seconds 25 -port 0 \
  -input=Data/Recordings/LanCreateGameHost.rec -play >out.txt 2>err.txt &
server=$!
port=$(listening_port out.txt)
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null
  echo "the server never said where it listens"; cat err.txt; exit 1
fi

cd "$work/client" || exit 1
XDG_RUNTIME_DIR="$work/client-run" "$program" --wd -nologos -realtime -seconds 14 -join "127.0.0.1:$port" \
  >out.txt 2>err.txt
wait "$server"
cd "$work"
fail() {
  echo "$1"
  for side in server client; do echo "--- $side"; cat "$side/out.txt" "$side/Zephyrix/out/crash.log"; done
  exit 1
}
grep -q '^\[hosting::StartNetGameLevel\] loading data/maps/Quarry/Quarry.exp$' server/Zephyrix/out/crash.log ||
  fail "the host did not load the map it set up"
grep -q '^\[CNetSession::Join\] joined the server as client 1$' client/Zephyrix/out/crash.log ||
  fail "the client did not join"
grep -q "loading the server's level data/maps/Quarry/Quarry.exp" client/Zephyrix/out/crash.log ||
  fail "the client did not load the host's map"
tail -n 1 server/out.txt | grep -q '^Zephyrix run ended: level Quarry,' ||
  fail "the host did not end on its map"
exit 0
