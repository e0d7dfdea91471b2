#!/bin/sh
# Two players take the same way through the menus, each from a fresh write
# folder, and the first to look for a game finds none, creates one and
# listens; the second, started then, finds that game and joins it.
#   lan:    main menu, Multiplayer, LAN, the garage's Continue, then the LAN
#           hub's quick join for both (the guest joins with the quad it left
#           the garage with).
#   online: with the online service on, each first makes an online profile in
#           the dashboard (name, password, e-mail, the password again, the
#           agreement) and is signed in with it, then goes main menu,
#           Multiplayer, Online, the garage's Continue; the host takes the
#           online hub's quick match, the guest its quick join.
#   net_quick_join_run.sh PROGRAM DATA WORKDIR lan|online
# Waits are bounded: the host gets 40 s (lan) or 80 s (online) of wall clock
# to say where it listens, and both run a fixed span of real time.
set -u
program=$1 data=$2 work=$3 kind=$4
. "$(dirname "$0")/listening_port.sh"
case "$kind" in
  lan)
    # The menus take about 20 s before the host creates its game.
    service=-ami ports_base=24000 listen_wait=40 host_seconds=60 guest_seconds=30
    host_recording=LanQuickJoin.rec guest_recording=LanQuickJoin.rec ;;
  online)
    # The profile, the menus and the quick match's search take about 45 s.
    service=-online ports_base=28000 listen_wait=80 host_seconds=100 guest_seconds=60
    host_recording=OnlineProfileQuickMatch.rec guest_recording=OnlineProfileQuickJoin.rec ;;
  *) echo "unknown kind $kind"; exit 1 ;;
esac
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in host guest; do
  cp -r "$data" "$work/$side" && rm -rf "$work/$side/Zephyrix/out" && mkdir -p "$work/$side-run" || exit 1
  # The LAN player saw the game's first start: the menus open on the main
  # menu. The online recordings pass it themselves, as on any fresh folder.
  if [ "$kind" = lan ]; then
    mkdir -p "$work/$side/Zephyrix/out" && : >"$work/$side/Zephyrix/out/FirstRun.scr" || exit 1
  fi
done
# A search range of this run's own, so servers of other runs stay unheard.
ports=$((ports_base + ($$ % 4000) * 8))

cd "$work/host" || exit 1
XDG_RUNTIME_DIR="$work/host-run" "$program" --wd -nologos -realtime -seconds $host_seconds $service -port 0 \
  -discovery-ports $ports -input=Data/Recordings/$host_recording -play >out.txt 2>err.txt &
host=$!
port=$(listening_port out.txt $listen_wait)
if [ -z "$port" ]; then
  kill "$host" 2>/dev/null
  echo "the host never said where it listens"; cat out.txt err.txt Zephyrix/out/crash.log; exit 1
fi

cd "$work/guest" || exit 1
XDG_RUNTIME_DIR="$work/guest-run" "$program" --wd -nologos -realtime -seconds $guest_seconds $service -port 0 \
  -discovery-ports $ports -input=Data/Recordings/$guest_recording -play >out.txt 2>err.txt
wait "$host"
cd "$work"
fail() {
  echo "$1"
  for side in host guest; do echo "--- $side"; cat "$side/out.txt" "$side/Zephyrix/out/crash.log"; done
  exit 1
}
if [ "$kind" = online ]; then
  for side in host guest; do
    grep -q '^Account("Ann", ' "$side/Zephyrix/out/Online/Accounts.scr" || fail "the $side made no online profile"
  done
  grep -q '\[hosting::StartNetGameLevel\] loading data/maps/' host/Zephyrix/out/crash.log ||
    fail "the host did not create a game"
  grep -q '^\[KelvoMenuMultiplayerJoin\] joining 127\.0\.0\.1$' guest/Zephyrix/out/crash.log ||
    fail "the guest's quick join found no game"
else
  grep -q '^\[hosting::StartNetGameLevel\] loading data/maps/' host/Zephyrix/out/crash.log ||
    fail "the host did not create a game"
fi
grep -q '^\[CNetSession::Join\] joined the server as client 1$' guest/Zephyrix/out/crash.log ||
  fail "the guest did not join the host's game"
grep -q "loading the server's level data/maps/" guest/Zephyrix/out/crash.log ||
  fail "the guest did not load the host's level"
grep -q '^LISTENING' guest/out.txt && fail "the guest created a game of its own"
exit 0
