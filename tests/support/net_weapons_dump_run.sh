#!/bin/sh
# Hosts the Frontier in one process of the program and joins it from another
# over loopback, twice, and checks the server's dump of the weapon components
# its weapons table made on the level: our script's values and the effect
# handles they loaded, the same in both runs (the handles count on from the
# effects the level itself loads first, so they move when it loads more).
#   net_weapons_dump_run.sh PROGRAM DATA WORKDIR
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1

# One hosted race and one join; the server's dump lines, without object ids,
# go to WORKDIR/dump-RUN.txt.
runPair() {
  run=$1
  for side in server client; do
    rm -rf "$work/$side" "$work/$side-run"
    cp -r "$data" "$work/$side" && mkdir -p "$work/$side-run" || exit 1
  done
  cd "$work/server" || exit 1
  XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -realtime -seconds 6 -server -level Frontier -port 0 \
    -dump-world-filter WpnParam -dump-world-at 60 </dev/null >out.txt 2>err.txt &
  server=$!
  port=$(listening_port out.txt)
  if [ -z "$port" ]; then
    kill "$server" 2>/dev/null
    echo "the server never said where it listens"; cat err.txt; exit 1
  fi
  cd "$work/client" || exit 1
  XDG_RUNTIME_DIR="$work/client-run" "$program" --wd -realtime -seconds 3 -join "127.0.0.1:$port" \
    </dev/null >out.txt 2>err.txt
  wait "$server"
  cd "$work"
  for side in server client; do
    grep -q '^\[WeaponsParams\] Traces.scr read, WeaponsParams.scr read' "$side/Zephyrix/out/crash.log" ||
      { echo "the $side read no weapon scripts"; cat "$side/Zephyrix/out/crash.log"; exit 1; }
  done
  grep -q '^\[CNetSession::Join\] client 1 joined$' server/Zephyrix/out/crash.log ||
    { echo "the server saw no join"; cat server/Zephyrix/out/crash.log; exit 1; }
  sed -n '/^World at frame 60:/,/^[A-Z][a-z]* results\|^Zephyrix run ended/p' server/out.txt | grep '^Wpn' |
    sed 's/ id=[0-9]*//' >"dump-$run.txt"
}

runPair 1
runPair 2
cd "$work"
fail() { echo "$1"; echo "--- dump"; cat dump-1.txt; exit 1; }
grep -q '^World at frame 60: 77 objects of Data/Maps/Frontier/Frontier.exp$' server/out.txt ||
  fail "the dump does not hold the 62 components of our weapon script and the fifteen defaults the module and the level's placed guns make (the hill gun's stationary set and the gatlings' attack and its effects among them)"
for line in \
  'WpnVisualRifle "VisualWinchester" parent=- pos=- heading=- speed=- mesh=frontier_rifle.msh icon=Winchester quality=2 ratings=55/70/60/70/65 hud pullOut=Ostrel_Pull Out' \
  'WpnAttackRifleFire "AttackWinchesterShot" parent=- pos=- heading=- speed=- rate=60.0 range=9000 accuracy=2.50 rumble=0.80/0.00/0.20 fire damage=70..30 at 3000..9000 ratings=23/20 speed=30000 ammo=0 fx=FXRifleFire trail=Data/Fx/Weapon/BulletTrail:28/29' \
  'WpnFXRifleFire "FXRifleFire" parent=- pos=- heading=- speed=- hits=9/1/2/0 traces=7 ricochets=3 attack=Rifle_Shot_(2) blood gasoline hit6=32/33,34/35 hit11=38/39 hit16=40/41 barrel=Barrel fire0=Data/Fx/Weapon/RifleMuzzle:60/61,62/63,64/65 fire1=Data/Fx/Weapon/RifleMuzzle:60/61,62/63,64/65 fire2=Data/Fx/Weapon/RifleMuzzle:60/61,62/63,64/65 smoke0=66/67 reload=seq:5 light=320' \
  'WpnFXExplosion "FXDynamiteBlast" parent=- pos=- heading=- speed=- hits=9/1/2/0 traces=7 ricochets=3 attack=- blood gasoline hit6=32/33,34/35 hit11=38/39 hit16=40/41 blast=1/2/3 sound=Dynamite_Explosion(1) light=800' \
  'WpnFXMelee "WpnFXMelee" parent=- pos=- heading=- speed=- hits=9/1/2/0 traces=0 ricochets=2 attack=- blood hit6=32/33,34/35 hit11=38/39 hit16=40/41' \
  'WpnAttackMelee "AttackKnife" parent=- pos=- heading=- speed=- rate=70.0 range=100 accuracy=0.00 rumble=0.00/0.00/0.00 melee damage=80/120 speed=450 traces=2' \
  'WpnLogicExplosive "LogicDynamite" parent=- pos=- heading=- speed=- type=0 hand=3 single fire=normal stat=EXPLOSIVE mass=3.0 slots=2 cost=1 states=none fuse=3.00 noise=1000/5 every 0.50 explode=-' \
  'WpnLogicStationary "LogicGatling" parent=- pos=- heading=- speed=- type=3 hand=3 two-handed fire=normal+alt stat=GATLING mass=150.0 slots=2 cost=1 states=Data/Player/Equipment/WeaponStationary.scr safeShots=200' \
  'WpnAmmoRifle "AmmoWinchester" parent=- pos=- heading=- speed=- type=_RifleBullet capacity=12'; do
  grep -qxF "$line" dump-1.txt || fail "missing: $line"
done
cmp -s dump-1.txt dump-2.txt || { echo "the two runs differ"; diff dump-1.txt dump-2.txt; exit 1; }
exit 0
