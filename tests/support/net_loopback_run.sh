#!/bin/sh
# Hosts Quarry in one process of the program and joins it from another over
# loopback, then checks what both logged.
#   net_loopback_run.sh PROGRAM DATA WORKDIR SERVER_PASSWORD CLIENT_PASSWORD joined|refused|otherlevel [dedicated]
# A password "-" means none; "otherlevel" gives the client a changed copy of
# Quarry; "dedicated" hosts what the dedicated-server file names. Waits are bounded: the server gets 10 s of wall
# clock to say where it listens, and both run a fixed span of game time.
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3 serverPassword=$4 clientPassword=$5 expect=$6 hostMode=${7:-server}
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in server client; do
  cp -r "$data" "$work/$side" && mkdir -p "$work/$side/Zephyrix/out/Profiles" "$work/$side-run" || exit 1
done
# Hand-written passwords, as an admin would put them in the settings file.
writePassword() {
  [ "$2" = "-" ] && return
  printf '!Password(s)\r\nPassword("%s")\r\n' "$2" >"$work/$1/Zephyrix/out/Profiles/ServerSettings.scr"
}
writePassword server "$serverPassword"
writePassword client "$clientPassword"
if [ "$expect" = otherlevel ]; then
  printf '// a changed copy\n' >>"$work/client/Zephyrix/Data/Maps/Quarry/Quarry.exp"
fi
hostArgs="-server -level Quarry"
[ "$hostMode" = dedicated ] && hostArgs="-dedicated"

cd "$work/server" || exit 1
# A dedicated server ends with its input: a pipe this script holds open until
# the client is done (a sleep as the writer would keep ctest waiting on the
# sleep's terminal for its wall seconds, however short the run).
mkfifo "$work/server-input" || exit 1
XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -realtime -seconds 8 $hostArgs -port 0 \
  <"$work/server-input" >out.txt 2>err.txt &
server=$!
if [ "$hostMode" = dedicated ]; then exec 3>"$work/server-input"; else exec 3>"$work/server-input" 3>&-; fi
port=$(listening_port out.txt)
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null
  echo "the server never said where it listens"; cat err.txt; exit 1
fi

cd "$work/client" || exit 1
XDG_RUNTIME_DIR="$work/client-run" "$program" --wd -realtime -seconds 3 -join "127.0.0.1:$port" >out.txt 2>err.txt
exec 3>&-
wait "$server"
cd "$work"
serverLog=server/Zephyrix/out/crash.log
clientLog=client/Zephyrix/out/crash.log
fail() { echo "$1"; echo "--- server"; cat "$serverLog"; echo "--- client"; cat "$clientLog"; exit 1; }
grep -q '^\[hosting::StartNetGameLevel\] loading Data/Maps/Quarry/Quarry.exp$' "$serverLog" || fail "the server did not load Quarry"
if [ "$expect" = joined ]; then
  grep -q '^\[CNetSession::Join\] client 1 joined$' "$serverLog" || fail "the server saw no join"
  grep -q '^\[CNetSession::Join\] joined the server as client 1$' "$clientLog" || fail "the client did not join"
  grep -q '^\[hosting::TakeServerSettings\] the server "[^"]*" takes [0-9]* players$' "$clientLog" ||
    fail "the client did not take the server's settings"
  # The level description follows the rules in the session data.
  grep -q '^\[hosting::TakeLevelDescription\] the server plays "Data/Maps/Quarry/Quarry.exp" (map id [0-9-]*, race [0-9]*)$' \
    "$clientLog" || fail "the client did not take the server's level description"
  # Without a file of its own the server hosts with the bundled defaults.
  if [ "$serverPassword" = "-" ] && [ "$hostMode" = server ]; then
    grep -q '^\[hosting::TakeServerSettings\] the server "Zephyrix Server" takes 8 players$' "$clientLog" ||
      fail "the client took other settings than the server's"
  fi
  grep -q "^\[BrimelGame::AutostartClient\] loading the server's level Data/Maps/Quarry/Quarry.exp$" "$clientLog" ||
    fail "the client did not load the server's level"
  tail -n 1 client/out.txt | grep -q '^Zephyrix run ended: level Quarry,' || fail "the client ran no Quarry"
  # No race menu stands in front of a network level: both races prepare.
  for log in "$serverLog" "$clientLog"; do
    grep -q '^Race state IDLE -> PREPARING' "$log" || fail "a network race never started preparing"
  done
elif [ "$expect" = otherlevel ]; then
  grep -q '^\[CNetSession::Join\] client 1 joined$' "$serverLog" || fail "the server saw no join"
  grep -q "^\[BrimelGame::AutostartClient\] network error: the server's level Data/Maps/Quarry/Quarry.exp differs from the server's; leaving$" \
    "$clientLog" || fail "the client did not leave over the changed level"
  ! grep -q "loading the server's level" "$clientLog" || fail "the client loaded a level that differs"
else
  grep -q '^\[CNetSession::Join\] refused a join: wrong password$' "$serverLog" || fail "the server refused nothing"
  grep -q '^\[CNetSession::Join\] the server refused the join: wrong password$' "$clientLog" || fail "the client was not told"
  ! grep -q 'joined' "$clientLog" || fail "a refused client joined"
  ! grep -q 'client 1 joined' "$serverLog" || fail "the server let a refused client in"
fi
for password in "$serverPassword" "$clientPassword"; do
  [ "$password" = "-" ] && continue
  ! grep -q -- "$password" "$serverLog" "$clientLog" server/out.txt client/out.txt server/err.txt client/err.txt ||
    fail "a password reached a log"
done
exit 0
