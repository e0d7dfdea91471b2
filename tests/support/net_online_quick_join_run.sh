#!/bin/sh
# The online quick join by map and mode, both ways: with a server hosting
# Quarry online, a player's recording goes through the online hub to the
# quick join, leaves map and mode on any and continues, and joins that
# server; the same recording with no server running ends with the player
# hosting a game of their own.
#   net_online_quick_join_run.sh PROGRAM DATA WORKDIR
# Waits are bounded: the server gets 10 s of wall clock to say where it
# listens, and every run is a fixed span of real time.
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in server guest alone; do
  cp -r "$data" "$work/$side" && rm -rf "$work/$side/Zephyrix/out" && mkdir -p "$work/$side-run" || exit 1
done
# A search range of this run's own, so servers of other runs stay unheard.
ports=$((20000 + ($$ % 4000) * 8))

cd "$work/server" || exit 1
XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -realtime -seconds 45 -online -server -level Quarry -port 0 \
  -discovery-ports $ports >out.txt 2>err.txt &
server=$!
port=$(listening_port out.txt)
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null
  echo "the server never said where it listens"; cat err.txt; exit 1
fi
cd "$work/guest" || exit 1
XDG_RUNTIME_DIR="$work/guest-run" "$program" --wd -nologos -realtime -seconds 32 -online -ami -port 0 \
  -discovery-ports $ports -input=Data/Recordings/OnlineQuickJoin.rec -play >out.txt 2>err.txt
wait "$server"

cd "$work/alone" || exit 1
XDG_RUNTIME_DIR="$work/alone-run" "$program" --wd -nologos -realtime -seconds 36 -online -ami -port 0 \
  -discovery-ports $ports -input=Data/Recordings/OnlineQuickJoin.rec -play >out.txt 2>err.txt
cd "$work"
fail() {
  echo "$1"
  for side in server guest alone; do echo "--- $side"; cat "$side/out.txt" "$side/Zephyrix/out/crash.log"; done
  exit 1
}
grep -q '^\[CNetSession::Join\] client 1 joined$' server/Zephyrix/out/crash.log || fail "the server saw no join"
grep -q '^\[CNetSession::Join\] joined the server as client 1$' guest/Zephyrix/out/crash.log ||
  fail "the guest did not join the server"
grep -q '^\[KelvoMenuMultiplayerJoin\] joining 127.0.0.1$' guest/Zephyrix/out/crash.log ||
  fail "the guest did not join through the quick join"
grep -q '^LISTENING' guest/out.txt && fail "the guest hosted although a server answered"
grep -q '^LISTENING [0-9][0-9]*$' alone/out.txt || fail "alone, the player did not host a game"
grep -q '^\[hosting::StartNetGameLevel\] loading data/maps/' alone/Zephyrix/out/crash.log ||
  fail "alone, the player's game loaded no map"
exit 0
