#!/bin/sh
# Hosts FrontierArena in one process of the program and joins it from
# another over loopback. The level places its own team game of forty-second
# rounds: both logs must show the round cycle (before, during, after a round
# and before the next) with the street put back between the rounds; the host
# and the client play as pawns of the server's pool at their side's base. The
# client's recording presses the use key twice in the first round: the first
# opens the town gate before blue's base, the second, with the gate spent,
# plants the bank's charge behind it, which counts down and explodes on both
# machines; the street put back for the second round has the gate shut.
# Then it opens the chat line (T), types "hi all" and sends it, and a team
# line (Y) "go": the client's chat rows show each, the host's the team line
# (both are on blue).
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
  -dump-world-filter SpawnArea -dump-world-filter PawnArmedNet -dump-world-filter NetInvokeObject \
  -dump-world-filter NetEventsExplodingObject -dump-world-at 120,900,1500,3700 -dump-ui-at 900,1100,1300,1500,1700 </dev/null >out.txt 2>err.txt &
server=$!
port=$(listening_port out.txt 60)
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null
  echo "the server never said where it listens"; cat err.txt; exit 1
fi
cd "$work/client" || exit 1
# The recording presses the use key at frames 900 and 1022.
XDG_RUNTIME_DIR="$work/client-run" "$program" --wd -realtime -seconds 64 -join "127.0.0.1:$port" \
  -input=Data/Recordings/ArenaUse.rec -play -dump-world-filter NetInvokeObject \
  -dump-world-filter NetEventsExplodingObject -dump-world-at 1500,3700 -dump-ui-at 1100,1187,1300 </dev/null >out.txt 2>err.txt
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
# The client's first press reaches the server as a request for its own
# pawn, which opens the gate; its second plants the charge. The host presses
# nothing, so the one player using is the client's.
slog=server/Zephyrix/out/crash.log
client=$(sed -n 's/^\[GameModeTeam\] \(.*\) uses TownGate$/\1/p' $slog | head -n 1)
[ -n "$client" ] || fail "nobody opened the gate"
awk -v u="[GameModeTeam] $client uses TownGate" -v p="[GameModeTeam] $client plants BankCharge" '
     $0 == u && !round2 { used = NR } $0 == p && !round2 { planted = NR }
     /^\[GameModeRounded\] state 11 -> 12 / { round2 = 1 }
     END { exit !(used && planted && used < planted) }' $slog ||
  fail "the client's presses did not open the gate and then plant the charge in the first round"
grep -q "^\[GameModeTeam\] .* uses: refused" $slog && fail "a press of the client's was refused"
# The gate's actions ran once in the first round on each machine, and none
# ran after: nothing but a player opens it.
for side in server client; do
  [ "$(grep -c '^NetInvokeObject "TownGate" runs its actions' $side/Zephyrix/out/crash.log)" = 1 ] ||
    fail "the $side's gate did not open exactly once"
  awk '/^NetInvokeObject "TownGate" runs its actions/ { opened = 1 }
       /^NetEventsExplodingObject "BankCharge" explodes at/ { if (!back) blew = 1 }
       /^\[GameModeRounded\] the level is put back/ { back = 1 }
       END { exit !(opened && blew) }' $side/Zephyrix/out/crash.log ||
    fail "the $side did not see the gate open and the charge explode before the street was put back"
done
grep -q '^NetEventsExplodingObject "BankCharge" planted, explodes in 20.0 s$' $slog || fail "the server never planted the charge"
# One dump: the lines from its "World at frame N:" header to the next one.
world() { awk -v f="World at frame $2:" 'index($0, f) == 1 { on = 1; next } /^World at frame / { on = 0 } on' "$1/out.txt"; }
for side in server client; do
  world $side 1500 | grep -q '^NetInvokeObject "TownGate" .* performed runs=1$' ||
    fail "the $side's gate is not open at frame 1500: $(world $side 1500 | grep TownGate)"
  world $side 1500 | grep -q '^NetEventsExplodingObject "BankCharge" .* counting [0-9.]*$' ||
    fail "the $side's charge is not counting down at frame 1500: $(world $side 1500 | grep BankCharge)"
  world $side 3700 | grep -q '^NetInvokeObject "TownGate" .* fresh runs=1$' ||
    fail "the $side's gate is not shut in the second round: $(world $side 3700 | grep TownGate)"
  world $side 3700 | grep -q '^NetEventsExplodingObject "BankCharge" .* idle$' ||
    fail "the $side's charge is not back for the second round: $(world $side 3700 | grep BankCharge)"
done
# The chat rows of one UI dump (the network HUD keeps the last lines).
said() { awk -v f="UI at frame $2:" 'index($0, f) == 1 { on = 1; next } /^UI at frame / { on = 0 } on' "$1/out.txt" |
  grep -c "IUIText \"Label\" visible=1 text=\"<$client> $3\""; }
[ "$(said client 1187 'hi all')" -ge 1 ] || fail "the client's chat rows do not show its line at frame 1187"
[ "$(said client 1300 '(team) go')" -ge 1 ] || fail "the client's chat rows do not show its team line at frame 1300"
# The host's frames do not run with the client's: its rows are looked at
# over the time the line can have come and gone.
n=0
for f in 900 1100 1300 1500 1700; do n=$((n + $(said server $f '(team) go'))); done
[ "$n" -ge 1 ] || fail "the host on the client's side did not get its team line"
grep -q '^SpawnArea "BankStreet" .* defenders=2 attackers=2$' server/out.txt || fail "the bank's street has no sides"
# The host and the client, both on the blue side their team screens open
# on, play as two of the server's pawns at the livery stable's end.
at900=$(awk '/^World at frame / { on = ($4 == "900:") } on' server/out.txt)
[ "$(echo "$at900" | grep -c '^PawnArmedNet "PawnArmed0[0-9]" .* team=1 health=500 at BlueBase[12]$')" = 2 ] ||
  fail "the server's world at frame 900 has not both players' pawns at the blue base"
exit 0
