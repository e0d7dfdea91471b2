#!/bin/sh
# Hosts FrontierArena in one process of the program and joins it from
# another over loopback. The level places its own team game of forty-second
# rounds: both logs must show the round cycle (before, during, after a round
# and before the next) with the street put back between the rounds, and the
# town gate opened in the first round open again in the second; the host and
# the client play as pawns of the server's pool at their side's base.
#   net_arena_rounds_run.sh PROGRAM DATA WORKDIR
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in server client; do
  cp -r "$data" "$work/$side" && mkdir -p "$work/$side-run" || exit 1
done
# One round: its start delay, forty seconds, six after it; the second round
# is under way some 52 s after the client joined.
cd "$work/server" || exit 1
XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -realtime -seconds 66 -server -level FrontierArena -port 0 \
  -dump-world-filter SpawnArea -dump-world-filter PawnArmedNet -dump-world-at 120,900 </dev/null >out.txt 2>err.txt &
server=$!
port=$(listening_port out.txt 60)
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null
  echo "the server never said where it listens"; cat err.txt; exit 1
fi
cd "$work/client" || exit 1
XDG_RUNTIME_DIR="$work/client-run" "$program" --wd -realtime -seconds 64 -join "127.0.0.1:$port" \
  </dev/null >out.txt 2>err.txt
wait "$server"
cd "$work"
fail() {
  echo "$1"
  for side in server client; do echo "--- $side"; cat "$side/out.txt"; cat "$side/Zephyrix/out/crash.log"; done
  exit 1
}
grep -q '^\[CNetSession::Join\] client 1 joined$' server/Zephyrix/out/crash.log || fail "the server saw no join"
# The states in the order each machine went through them.
states() { sed -n "s/^\[GameModeRounded\] state \(-\?[0-9]*\) -> \([0-9]*\) .*/\2/p" "$1/Zephyrix/out/crash.log" | tr '\n' ' '; }
case "$(states server)" in
  *"10 11 12 10 11 "*) ;;
  *) fail "the server's rounds went $(states server)" ;;
esac
# A client slow to load (a sanitizer build on a busy machine) joins while the
# first round is already on: from there it must see the whole cycle.
case "$(states client)" in
  *"11 12 10 11 "*) ;;
  *) fail "the client's rounds went $(states client)" ;;
esac
for side in server client; do
  grep -q '^\[GameModeRounded\] the level is put back for the next round' "$side/Zephyrix/out/crash.log" ||
    fail "the $side never put the street back"
done
# The town gate opens ten seconds into the game, and the street put back for
# the next round has it shut, to open again: on the server before and after
# the street is put back, and the bell put back with the street waits its ten
# seconds again, so the gate stays shut until the second round is under way;
# the client, which puts its street back a little later, sees it open in
# both rounds.
awk '/^NetInvokeObject "TownGate" runs its actions/ { if (!back) before++; else if (running) after++; else early++ }
     /^\[GameModeRounded\] the level is put back/ { back = 1 }
     /^\[GameModeRounded\] state 10 -> 11 / { if (back) running = 1 }
     END { exit !(before >= 1 && after >= 1 && early == 0) }' server/Zephyrix/out/crash.log ||
  fail "the server's gate did not open in both rounds, or opened again before the second round was under way"
awk '/^NetInvokeObject "TownGate" runs its actions/ { if (post) again++; else first++ }
     /^\[GameModeRounded\] state 11 -> 12 / { post = 1 }
     END { exit !(first >= 1 && again >= 1) }' client/Zephyrix/out/crash.log ||
  fail "the client's gate did not open in both rounds"
grep -q '^SpawnArea "BankStreet" .* defenders=2 attackers=2$' server/out.txt || fail "the bank's street has no sides"
# The host and the client, both on the blue side their team screens open
# on, play as two of the server's pawns at the livery stable's end.
at900=$(awk '/^World at frame / { on = ($4 == "900:") } on' server/out.txt)
[ "$(echo "$at900" | grep -c '^PawnArmedNet "PawnArmed0[0-9]" .* team=1 health=500 at BlueBase[12]$')" = 2 ] ||
  fail "the server's world at frame 900 has not both players' pawns at the blue base"
exit 0
