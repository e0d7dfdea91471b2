#!/bin/sh
# Races Quarry between two processes of the program over loopback: one hosts
# it with a player of its own, the other joins. The host plays by the time
# limit stored in its profile's server rules (it counts from the race's start,
# some 14 s in); both must show both players'
# quads, count down, start, end at the limit and print the same standings.
#   net_race_run.sh PROGRAM DATA WORKDIR
# Waits are bounded: the server gets 10 s of wall clock to say where it
# listens, and both run a fixed span of real time: the client outlasts the
# server, since a player who left is no longer among its standings.
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
limit=10
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in server client; do
  cp -r "$data" "$work/$side" && mkdir -p "$work/$side/Zephyrix/out/Profiles" "$work/$side-run" || exit 1
done

# The profile's store, as the game writes it: magic, version, value count,
# then kind, name and data of each value, little-endian.
le() { # value bytes
  v=$1 n=$2
  while [ "$n" -gt 0 ]; do
    printf "\\$(printf %03o $((v & 255)))"
    v=$((v >> 8)) n=$((n - 1))
  done
}
intValue() { # name value
  printf '\001' && le ${#1} 2 && printf '%s' "$1" && le 4 4 && le "$2" 4
}
# The profile file is named after the user, cut to what a file name allows.
user=$(id -un | cut -c1-15 | sed 's/[^A-Za-z0-9 _~!@#$^()+={}[-]/_/g')
[ -n "$user" ] || user=default
{
  printf 'ZXPF' && le 1 4 && le 2 4
  intValue MP_Server_GameType 0
  intValue MP_Server_limitplayer0t $limit
} >"$work/server/Zephyrix/out/Profiles/$user.pro" || exit 1

cd "$work/server" || exit 1
XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -realtime -seconds 30 -server -level Quarry -port 0 \
  >out.txt 2>err.txt &
server=$!
port=$(listening_port out.txt)
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null
  echo "the server never said where it listens"; cat err.txt; exit 1
fi

cd "$work/client" || exit 1
XDG_RUNTIME_DIR="$work/client-run" "$program" --wd -realtime -seconds 33 -join "127.0.0.1:$port" >out.txt 2>err.txt
wait "$server"
cd "$work"
serverLog=server/Zephyrix/out/crash.log
clientLog=client/Zephyrix/out/crash.log
fail() {
  echo "$1"
  for side in server client; do echo "--- $side"; cat "$side/out.txt" "$side/Zephyrix/out/crash.log"; done
  exit 1
}
grep -q '^\[CNetSession::Join\] joined the server as client 1$' "$clientLog" || fail "the client did not join"
for log in "$serverLog" "$clientLog"; do
  grep '^Race state ' "$log" | sed 's/^Race state //; s/ at .*//' | tr '\n' '|' |
    grep -q '^IDLE -> PREPARING|PREPARING -> COUNTDOWN|COUNTDOWN -> FINAL COUNTDOWN|FINAL COUNTDOWN -> RUNNING|.*FINISHED|' ||
    fail "$log: the race did not run from the countdown to its end"
done
# The standings as each process printed them at its end.
table() { sed -n '/^Race results: /,/^Zephyrix run ended/p' "$1" | sed '$d'; }
table server/out.txt >server-table.txt
table client/out.txt >client-table.txt
grep -qE '^Race results: [0-9]+ laps, 2 racers$' server-table.txt || fail "the server's standings lack a player"
cmp -s server-table.txt client-table.txt || fail "the standings differ: $(diff server-table.txt client-table.txt)"
exit 0
