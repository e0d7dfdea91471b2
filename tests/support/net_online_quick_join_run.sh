#!/bin/sh
# Two players start from a fresh write folder each with the online service
# on: each makes an online profile in the dashboard (name, password, e-mail,
# the password again, the agreement), is signed in online with it, then goes
# main menu, Multiplayer, Online, the garage's Continue. The first takes the
# online hub's quick match, finds no game and hosts one; the second, started
# then, takes the quick join, finds that game and joins it.
#   net_online_quick_join_run.sh PROGRAM DATA WORKDIR
# Waits are bounded: the host gets 80 s of wall clock to say where it
# listens, and both run a fixed span of real time.
set -u
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in host guest; do
  cp -r "$data" "$work/$side" && rm -rf "$work/$side/Zephyrix/out" && mkdir -p "$work/$side-run" || exit 1
done
# A search range of this run's own, so servers of other runs stay unheard.
ports=$((28000 + ($$ % 4000) * 8))

cd "$work/host" || exit 1
XDG_RUNTIME_DIR="$work/host-run" "$program" --wd -nologos -realtime -seconds 100 -online -port 0 \
  -discovery-ports $ports -input=Data/Recordings/OnlineProfileQuickMatch.rec -play >out.txt 2>err.txt &
host=$!
# The profile, the menus and the quick match's search take about 45 s
# before the host creates its game.
tries=0 port=""
while [ -z "$port" ] && [ $tries -lt 800 ]; do
  port=$(sed -n 's/^LISTENING \([0-9][0-9]*\)$/\1/p' out.txt | head -n 1)
  [ -z "$port" ] && sleep 0.1
  tries=$((tries + 1))
done
if [ -z "$port" ]; then
  kill "$host" 2>/dev/null
  echo "the host never said where it listens"; cat out.txt err.txt Zephyrix/out/crash.log; exit 1
fi

cd "$work/guest" || exit 1
XDG_RUNTIME_DIR="$work/guest-run" "$program" --wd -nologos -realtime -seconds 60 -online -port 0 \
  -discovery-ports $ports -input=Data/Recordings/OnlineProfileQuickJoin.rec -play >out.txt 2>err.txt
wait "$host"
cd "$work"
fail() {
  echo "$1"
  for side in host guest; do echo "--- $side"; cat "$side/out.txt" "$side/Zephyrix/out/crash.log"; done
  exit 1
}
for side in host guest; do
  grep -q '^Account("Ann", ' "$side/Zephyrix/out/Online/Accounts.scr" || fail "the $side made no online profile"
done
grep -q '\[hosting::StartNetGameLevel\] loading data/maps/' host/Zephyrix/out/crash.log ||
  fail "the host did not create a game"
grep -q '^\[KelvoMenuMultiplayerJoin\] joining 127\.0\.0\.1$' guest/Zephyrix/out/crash.log ||
  fail "the guest's quick join found no game"
grep -q '^\[CNetSession::Join\] joined the server as client 1$' guest/Zephyrix/out/crash.log ||
  fail "the guest did not join the host's game"
grep -q "loading the server's level data/maps/" guest/Zephyrix/out/crash.log ||
  fail "the guest did not load the host's level"
grep -q '^LISTENING' guest/out.txt && fail "the guest created a game of its own"
exit 0
