#!/bin/sh
# Hosts the Frontier in one process of the program, its player riding into
# town on a recording, and joins it from another over loopback. The box at the
# town's entrance starts the grenade thrower on the bank's roof on the server;
# the client's dump must show both sticks flying from the roof with their
# fuses counting down from the server's launch, then exploded.
#   net_dynamite_run.sh PROGRAM DATA WORKDIR
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in server client; do
  cp -r "$data" "$work/$side" && mkdir -p "$work/$side-run" || exit 1
done
# The recording keeps the host's quad on the grid until 40 s in (frame 2400)
# and only then holds the throttle, so its ride into town does not hang on
# when the race started: the start waits for the client to have loaded and
# for the intro's pass under way to end, which a busy machine puts off. The
# race must be running by then; the server says when it was.
ride=2400
# The client's frames are not the server's: it starts a little later, and on
# a busy machine the lighter of the two keeps the pace of -realtime better
# (the client ran a sixth ahead in runs beside busy loops). Its dump spans the
# throws near server frames 2610 and 2700 and their blasts for a client whose
# frames run from about half to half again as many as the server's (64 frames
# at most; a stick flies for some 90 frames, so each flight is seen twice).
frames=$(seq -s, 1500 45 4335)

cd "$work/server" || exit 1
XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -realtime -seconds 55 -server -level Frontier -port 0 \
  -input=Data/Recordings/frontier_net_town.rec -play \
  -dump-world-filter BulletDynamiteStick -dump-world-at 2570,2970 </dev/null >out.txt 2>err.txt &
server=$!
port=$(listening_port out.txt 60)
if [ -z "$port" ]; then
  kill "$server" 2>/dev/null
  echo "the server never said where it listens"; cat err.txt; exit 1
fi
cd "$work/client" || exit 1
XDG_RUNTIME_DIR="$work/client-run" "$program" --wd -realtime -seconds 73 -join "127.0.0.1:$port" \
  -dump-world-filter BulletDynamiteStick -dump-world-at "$frames" </dev/null >out.txt 2>err.txt
wait "$server"
cd "$work"
fail() {
  echo "$1"
  for side in server client; do echo "--- $side"; grep -v '^World at' "$side/out.txt"; cat "$side/Zephyrix/out/crash.log"; done
  exit 1
}
grep -q '^\[CNetSession::Join\] client 1 joined$' server/Zephyrix/out/crash.log || fail "the server saw no join"
running=$(sed -n 's/^Race state FINAL COUNTDOWN -> RUNNING at \([0-9]*\)\..*/\1/p' server/Zephyrix/out/crash.log | head -n 1)
[ -n "$running" ] || fail "the server's race never started"
[ $(((running + 1) * 60)) -le $ride ] || fail "the server's race started only at $running s, after the host's ride"
grep -q '^World at frame 2970: 2 objects of ' server/out.txt || fail "the server's thrower threw no two sticks"
grep -q '^BulletDynamiteStick .* exploded ' server/out.txt || fail "the server's sticks never exploded"
sticks=client/sticks.txt
grep '^BulletDynamiteStick ' client/out.txt >"$sticks"
[ -s "$sticks" ] || fail "the client never had a stick"
[ "$(sed 's/.* id=\([0-9]*\) .*/\1/' "$sticks" | sort -u | wc -l)" -eq 2 ] || fail "the client did not have two sticks"
# In flight: high over the street, moving, its fuse burning. A launch read on
# the client's own clock would show a fuse seconds longer than three.
awk '/ launched registered=1 fuse=/ {
       split($0, p, /pos=\(|\)/); split(p[2], xyz, ",")
       f = $0; sub(/.* fuse=/, "", f); sub(/ left.*/, "", f)
       s = $0; sub(/.* speed=/, "", s); sub(/ .*/, "", s)
       if (xyz[2] > 300 && s > 100 && f > 0 && f <= 3.0) inflight++
       if (f > 3.0) late++
     }
     END { exit !(inflight > 0 && late == 0) }' "$sticks" ||
  fail "the client's sticks did not fly on the server's fuse: $(head -n 4 "$sticks")"
# Each exploded there (the server removes them a while later).
[ "$(grep ' exploded ' "$sticks" | sed 's/.* id=\([0-9]*\) .*/\1/' | sort -u | wc -l)" -eq 2 ] ||
  fail "the client's sticks did not both explode"
[ "$(grep -c '^BulletDynamiteStick "" explodes at ' client/Zephyrix/out/crash.log)" -eq 2 ] ||
  fail "the client's log does not tell two blasts"
exit 0
