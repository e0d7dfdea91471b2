#!/bin/sh
# Two processes meet in the network lobby over loopback: one hosts Quarry
# with a player of its own, the other joins. Both show the lobby with a row
# for each player, marked ready once its quad stands at the start, and the
# race then starts on both.
#   net_lobby_run.sh PROGRAM DATA WORKDIR
# Waits are bounded: the server gets 10 s of wall clock to say where it
# listens, and both run a fixed number of frames.
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in server client; do
  cp -r "$data" "$work/$side" && rm -rf "$work/$side/Zephyrix/out" && mkdir -p "$work/$side-run" || exit 1
done
cd "$work/server" || exit 1
XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -seconds 20 -server -level Quarry -port 0 -dump-ui-at 420 \
  >out.txt 2>err.txt &
server=$!
port=$(listening_port out.txt)
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null
  echo "the server never said where it listens"; cat err.txt; exit 1
fi
cd "$work/client" || exit 1
XDG_RUNTIME_DIR="$work/client-run" "$program" --wd -seconds 18 -join "127.0.0.1:$port" -dump-ui-at 360 \
  >out.txt 2>err.txt
wait "$server"
cd "$work"
fail() {
  echo "$1"
  for side in server client; do echo "--- $side"; cat "$side/out.txt"; done
  exit 1
}
# The names in the lobby's player rows, and their states, as one process dumped them.
rows() {
  sed -n '/class MenuNetPrepareRace /,/^screen /p' "$1" |
    awk '/UIButtonListBoxKelvo "LobbyPlayerInfoL_PlayersList_/ { row = / visible=1 / }
         row && /IUIText "T_(PlayerName|Status)" / { match($0, /text="[^"]*"/); printf "%s ", substr($0, RSTART + 6, RLENGTH - 7) }
         row && /IUIText "T_Status" / { print "" }' | grep -v '^ *$'
}
for side in server client; do
  grep -q 'class MenuNetPrepareRace ' "$side/out.txt" || fail "$side: no lobby on screen"
  rows "$side/out.txt" >"$side-rows.txt"
  [ "$(wc -l <"$side-rows.txt")" -eq 2 ] || fail "$side: not two player rows: $(cat "$side-rows.txt")"
  [ "$(grep -c ' Ready $' "$side-rows.txt")" -eq 2 ] || fail "$side: a player is not ready: $(cat "$side-rows.txt")"
  [ "$(cut -d' ' -f1 "$side-rows.txt" | sort -u | grep -c .)" -eq 2 ] || fail "$side: the rows do not name two players"
  grep -q 'Race state FINAL COUNTDOWN -> RUNNING' "$side/out.txt" "$side/Zephyrix/out/crash.log" 2>/dev/null ||
    fail "$side: the race did not start from the lobby"
done
sort server-rows.txt | cmp -s - "$(sort client-rows.txt >client-sorted.txt && echo client-sorted.txt)" ||
  fail "the two lobbies list different players: $(diff server-rows.txt client-rows.txt)"
exit 0
