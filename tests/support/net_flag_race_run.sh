#!/bin/sh
# Capture the flag on Quarry between three processes of the program over
# loopback: one hosts "-gamemode flag" with a player of its own, two others
# join. This run's copy of the level lays the flag between the first two
# grid places, so a racer takes it as the race starts without anyone having
# to steer there; the server's rules make 8 s with the flag the win. The
# race is decided by the flag, not by a time limit: all three must run it
# from the countdown to its end and print the same standings, and a joined
# player's HUD shows the flag race's score and the pointer to the flag.
#   net_flag_race_run.sh PROGRAM DATA WORKDIR
# Waits are bounded: the server gets 10 s of wall clock to say where it
# listens; every process runs a fixed span of real time, the clients a
# little longer than the server.
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
hold=8
rm -rf "$work" && mkdir -p "$work" || exit 1
level=Zephyrix/Data/Maps/Quarry/Quarry.exp
for side in server a b; do
  cp -r "$data" "$work/$side" && mkdir -p "$work/$side/Zephyrix/out/Profiles" "$work/$side-run" || exit 1
  sed '/"TarskFlag"/,/}/s/position(\[.*\])/position([-40, 0, 0])/' "$data/$level" >"$work/$side/$level" || exit 1
  grep -q 'position(\[-40, 0, 0\])' "$work/$side/$level" || { echo "the flag was not moved"; exit 1; }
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
user=$(id -un | cut -c1-15 | sed 's/[^A-Za-z0-9 _~!@#$^()+={}[-]/_/g')
[ -n "$user" ] || user=default
# The flag race's points limit is the hold time that wins it.
{
  printf 'ZXPF' && le 1 4 && le 1 4
  intValue MP_Server_limitplayer5p $hold
} >"$work/server/Zephyrix/out/Profiles/$user.pro" || exit 1

cd "$work/server" || exit 1
XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -realtime -seconds 40 -server -level Quarry -port 0 \
  -gamemode flag >out.txt 2>err.txt &
server=$!
port=$(listening_port out.txt)
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null
  echo "the server never said where it listens"; cat err.txt; exit 1
fi
# Client a shows what its player sees 15 s in, with the race under way.
for side in a b; do
  cd "$work/$side" || exit 1
  dump=""
  [ "$side" = a ] && dump="-dump-ui-at 900"
  XDG_RUNTIME_DIR="$work/$side-run" "$program" --wd -realtime -seconds 43 -join "127.0.0.1:$port" $dump \
    >out.txt 2>err.txt &
  eval "client_$side=\$!"
done
wait "$server"
wait "$client_a"
wait "$client_b"
cd "$work"
fail() {
  echo "$1"
  for side in server a b; do echo "--- $side"; cat "$side/out.txt" "$side/Zephyrix/out/crash.log"; done
  exit 1
}
# The level's own log is the last part of each crash log.
run() { sed -n '/Quarry.exp/,$p' "$1/Zephyrix/out/crash.log"; }
run server | grep -q '^GameModeKelvoFlag Created!$' || fail "the server did not race capture the flag"
for side in a b; do
  grep -q '^\[CNetSession::Join\] joined the server as client' "$side/Zephyrix/out/crash.log" ||
    fail "client $side did not join"
  run "$side" | grep -q '^GameModeKelvoFlag Created!$' || fail "client $side did not race capture the flag"
  # The server leaves first; its clients hear it go and never take the
  # silence after it for a bad connection. A loaded machine may stall the
  # server for a moment during the race, and holding the player then is
  # the supervision doing its work, so only the race's end is looked at.
  run "$side" | grep -q '^\[CNetSession\] the server closed the connection$' ||
    fail "client $side did not hear the server leave"
  ! run "$side" | sed -n '/^Race state .* -> FINISHED/,$p' | grep -q 'the player is held' ||
    fail "client $side held its player as the server left"
done
# The joined player's HUD is the flag race's: the score against the target
# and the pointer to the flag, the power play gone.
hud() { sed -n '/^UI at frame 900:/,/^UI at frame /p' a/out.txt | grep -E "^ *$1 \"$1\" "; }
hud HUDKelvoFRScore | grep -q ' visible=1 ' || fail "client a shows no flag score: $(hud HUDKelvoFRScore)"
hud HUDArenaPointer | grep -q ' visible=1 ' || fail "client a shows no flag pointer: $(hud HUDArenaPointer)"
hud HUDKelvoPowerPlay | grep -q ' visible=0 ' || fail "client a shows the power play: $(hud HUDKelvoPowerPlay)"
for side in server a b; do
  run "$side" | grep '^Race state ' | sed 's/^Race state //; s/ at .*//' | tr '\n' '|' |
    grep -q 'COUNTDOWN -> FINAL COUNTDOWN|FINAL COUNTDOWN -> RUNNING|.*FINISHED|' ||
    fail "$side: the race did not run from the countdown to its end"
done
table() { sed -n '/^Race results: /,/^Zephyrix run ended/p' "$1/out.txt" | sed '$d'; }
table server >server-table.txt
grep -qE '^Race results: [0-9]+ laps, 3 racers$' server-table.txt || fail "the server's standings lack a player"
for side in a b; do
  table "$side" >"$side-table.txt"
  cmp -s server-table.txt "$side-table.txt" || fail "the standings of $side differ: $(diff server-table.txt "$side-table.txt")"
done
exit 0
