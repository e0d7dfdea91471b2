#!/bin/sh
# Two lone racers on the Oval, each in its own copy of the data with its own
# write directory, share one online folder: the first finds nobody and hosts,
# the second finds its session and joins, both are asked and their players
# take the offer with the ready key (J, tapped twice a second), the host
# starts the network game and the client follows it into the level. The pair
# runs twice and must go through the same states both times.
#   lone_racers_meet_online_run.sh PROGRAM DATA WORKDIR
# Waits are bounded: the host gets 60 s of wall clock to publish its session,
# and both run a fixed span of game time in real time.
set -u
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
# Search ports of this run alone: a lone racer joins any server it finds,
# and other runs on this machine host theirs on the default range.
ports=$((12000 + $$ % 1000 * 8))

# A player who taps the ready key twice a second for a minute.
readyTapper() {
  awk 'BEGIN { print "Data/Maps/Oval/Oval_StartProp.scr"; print "grain 60";
    for (f = 0; f < 3600; f++) { if (f % 30 == 0) print "event 0 -1 36 0 0 1";
      if (f % 30 == 2) print "event 0 -1 36 0 0 0"; print "frame" } }' >"$1"
}

# The states one side's manager went through, one a line.
states() { sed -n 's/^\[MpFromSpManager\] [A-Z_]* -> \([A-Z_]*\)$/\1/p' "$1"; }

runPair() {
  pair=$work/run$1
  mkdir -p "$pair/shared" || exit 1
  for side in host client; do
    cp -r "$data" "$pair/$side" && mkdir -p "$pair/$side/Zephyrix/out" "$pair/$side-run" || exit 1
    # The player saw the game's first start: the menus open on the main menu.
    : >"$pair/$side/Zephyrix/out/FirstRun.scr" || exit 1
    # One folder for both: each write directory reaches it by the same name.
    ln -s "$pair/shared" "$pair/$side/Zephyrix/out/Shared" || exit 1
    readyTapper "$pair/$side/Zephyrix/out/Ready.rec" || exit 1
  done
  cd "$pair/host" || exit 1
  XDG_RUNTIME_DIR="$pair/host-run" "$program" --wd -realtime -seconds 45 -discovery-ports "$ports" -online Shared \
    -input=Ready.rec -play -level Oval >out.txt 2>err.txt &
  host=$!
  tries=0
  while [ -z "$(ls "$pair/shared/Sessions" 2>/dev/null)" ] && [ $tries -lt 600 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  if [ -z "$(ls "$pair/shared/Sessions" 2>/dev/null)" ]; then
    kill "$host" 2>/dev/null
    echo "run $1: the host never published a session"; cat "$pair/host/Zephyrix/out/crash.log"; exit 1
  fi
  cd "$pair/client" || exit 1
  XDG_RUNTIME_DIR="$pair/client-run" "$program" --wd -realtime -seconds 35 -discovery-ports "$ports" -online Shared \
    -input=Ready.rec -play -level Oval >out.txt 2>err.txt
  wait "$host"
  hostEnd=$?
  hostLog=$pair/host/Zephyrix/out/crash.log
  clientLog=$pair/client/Zephyrix/out/crash.log
  fail() { echo "run $1: $2"; echo "--- host"; cat "$hostLog"; echo "--- client"; cat "$clientLog"; exit 1; }
  [ "$hostEnd" -eq 0 ] || fail "$1" "the host ended with status $hostEnd"
  states "$hostLog" | tr '\n' ' ' >"$work/host-states$1"
  states "$clientLog" | tr '\n' ' ' >"$work/client-states$1"
  grep -qx 'SEARCHING_SERVERS_MULTI SEARCHING_SERVERS_MULTI__END SEARCHING_SERVERS_SINGLE SEARCHING_SERVERS_SINGLE__END CLIENT__DELETING CREATE_SERVER SERVER__WAITING_FOR_SERVER SERVER__WAITING_FOR_SESSION SERVER__WAITING_FOR_OTHER_PLAYERS SERVER__WAITING_FOR_DECISION SERVER__READY NONE ' \
    "$work/host-states$1" || fail "$1" "the host did not find nobody, host, wait, ask and start"
  grep -qx 'SEARCHING_SERVERS_MULTI SEARCHING_SERVERS_MULTI__END SEARCHING_SERVERS_SINGLE SEARCHING_SERVERS_SINGLE__END CLIENT__JOINING CLIENT__WAITING_FOR_DECISION CLIENT__JOINING NONE ' \
    "$work/client-states$1" || fail "$1" "the client did not find, join, get asked, accept and let go"
  grep -q '^\[CNetSession::Join\] client 1 joined$' "$hostLog" || fail "$1" "the host saw no join"
  grep -q '^\[CNetSession::Join\] joined the server as client 1$' "$clientLog" || fail "$1" "the client did not join"
  grep -q '^\[hosting::StartNetGameLevel\] loading Data/Maps/Oval/Oval.exp$' "$hostLog" ||
    fail "$1" "the host did not start the network game"
  grep -q "^\[BrimelGame::AutostartClient\] loading the server's level Data/Maps/Oval/Oval.exp$" "$clientLog" ||
    fail "$1" "the client did not follow the host into its level"
  # Both race on: after the move each side's network race takes over and
  # starts preparing, with the lone race's manager idle from then on.
  for side in host client; do
    log=$pair/$side/Zephyrix/out/crash.log
    marker='^\[hosting::StartNetGameLevel\] loading'
    [ "$side" = client ] && marker="^\[BrimelGame::AutostartClient\] loading the server's level"
    sed -n "/$marker/,\$p" "$log" >"$work/$side-after$1"
    grep -q '^GameModeKelvoSimpleRaceMultiplayer Created!$' "$work/$side-after$1" &&
      grep -q '^Race state IDLE -> PREPARING' "$work/$side-after$1" || fail "$1" "the $side has no network race after the move"
    ! grep -q '^\[MpFromSpManager\]' "$work/$side-after$1" || fail "$1" "the $side's manager moved on in the network game"
  done
  for side in host client; do
    tail -n 1 "$pair/$side/out.txt" | grep -q '^Zephyrix run ended: level Oval,' ||
      fail "$1" "the $side ended in no Oval"
  done
}

runPair 1
runPair 2
for side in host client; do
  cmp -s "$work/${side}-states1" "$work/${side}-states2" || {
    echo "the $side went through other states the second time:"; cat "$work/${side}-states1"; echo; cat "$work/${side}-states2"; exit 1
  }
done
exit 0
