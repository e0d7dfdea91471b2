#!/bin/sh
# Two servers host Quarry ("Zephyrix Server" a simple race, "Alpha Quarry" a
# free race); a client
# whose developer file asks for the server browser finds both, a recording
# closes the "no server" notice (the developer file names no server), goes
# up to the Server column's header, presses it (Z to A: "Zephyrix Server"
# moves to the top), goes down to the top row and joins it.
#   net_browser_run.sh PROGRAM DATA WORKDIR
# Waits are bounded: each server gets 10 s of wall clock to say where it
# listens; the client runs a fixed span of game time.
set -u
. "$(dirname "$0")/listening_port.sh"
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
for side in zephyrix alpha client; do
  cp -r "$data" "$work/$side" && rm -rf "$work/$side/Zephyrix/out" &&
    mkdir -p "$work/$side/Zephyrix/out/Profiles" "$work/$side-run" || exit 1
  # The player saw the game's first start: the menus open on the main menu.
  : >"$work/$side/Zephyrix/out/FirstRun.scr" || exit 1
done
printf '!ServerName(s)\r\nServerName("Alpha Quarry")\r\n' >"$work/alpha/Zephyrix/out/Profiles/ServerSettings.scr"
printf '!AutostartClient(s)\nAutostartClient("NoSuchServer")\nUseDeveloperKeys()\n' >>"$work/client/debugconf.scr"
# A search range of this run's own, so servers of other runs stay unheard.
ports=$((20000 + ($$ % 4000) * 8))
servers=""
for side in zephyrix alpha; do
  cd "$work/$side" || exit 1
  mode=simple
  [ "$side" = alpha ] && mode=freerace
  XDG_RUNTIME_DIR="$work/$side-run" "$program" --wd -realtime -seconds 45 -server -level Quarry -port 0 \
    -gamemode $mode -discovery-ports $ports >out.txt 2>err.txt &
  servers="$servers $!"
  if [ -z "$(listening_port out.txt)" ]; then
    kill $servers 2>/dev/null
    echo "the $side server never said where it listens"; cat err.txt; exit 1
  fi
done

cd "$work/client" || exit 1
XDG_RUNTIME_DIR="$work/client-run" "$program" --wd -nologos -seconds 30 -discovery-ports $ports \
  -input=Data/Recordings/ServerBrowserJoin.rec -play -dump-ui-at 1050,1090 >out.txt 2>err.txt
kill $servers 2>/dev/null
wait
cd "$work"
clientLog=client/Zephyrix/out/crash.log
fail() {
  echo "$1"
  for side in zephyrix alpha client; do echo "--- $side"; cat "$side/Zephyrix/out/crash.log"; done
  exit 1
}
# The rows of one snapshot, top to bottom: "y name".
rowsAt() {
  awk -v at="UI at frame $1:" '
    /^UI at frame / { inside = ($0 == at) }
    inside && /IUIText "OptionName" visible=1 text="[^"]+"/ && /ServersList_ItemGroup|pos=\(96\.0,/ {
      match($0, /text="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7)
      match($0, /pos=\([0-9.]+,[0-9.]+\)/); split(substr($0, RSTART + 4, RLENGTH - 5), xy, ",")
      if (name != "") print xy[2], name
    }' client/out.txt | sort -n | cut -d' ' -f2-
}
before=$(rowsAt 1050 | tr '\n' '|')
after=$(rowsAt 1090 | tr '\n' '|')
[ "$before" = "Alpha Quarry|Zephyrix Server|" ] || fail "the list did not open sorted A to Z: $before"
[ "$after" = "Zephyrix Server|Alpha Quarry|" ] || fail "the Server header did not reverse the list: $after"
# Each row shows its server's own game type: "name icon", in the row's order.
modesAt() {
  awk -v at="UI at frame $1:" '
    /^UI at frame / { inside = ($0 == at) }
    inside && /IUIText "OptionName" visible=1 text="[^"]+"/ { match($0, /text="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7) }
    inside && /IUIImage "GameTypeIcon" visible=1 texture="icon_/ && name != "" {
      match($0, /texture="[^"]*"/); print name, substr($0, RSTART + 9, RLENGTH - 10); name = ""
    }' client/out.txt | sort
}
modes=$(modesAt 1050 | tr '\n' '|')
[ "$modes" = "Alpha Quarry icon_gamemode_freerace|Zephyrix Server icon_gamemode_simplerace|" ] ||
  fail "a row shows another game type than its server's: $modes"
# Each row shows its track, its players and its ping.
grep -q 'IUIText "TrackName" visible=1 text="Quarry"' client/out.txt || fail "no row shows the track"
grep -q 'IUIText "Players" visible=1 text="1/[0-9]*"' client/out.txt || fail "no row shows its players"
grep -q 'IUIGroup "PingGrp" visible=1 frame=sq_[1-5]' client/out.txt || fail "no row shows its ping"
grep -q '^\[CNetSession::Join\] client 1 joined$' zephyrix/Zephyrix/out/crash.log || fail "Zephyrix Server saw no join"
! grep -q 'client 1 joined' alpha/Zephyrix/out/crash.log || fail "the join went to the server the player passed over"
grep -q '^\[CNetSession::Join\] joined the server as client 1$' "$clientLog" || fail "the client did not join"
grep -q "^\[BrimelGame::AutostartClient\] loading the server's level Data/Maps/Quarry/Quarry.exp$" "$clientLog" ||
  fail "the client did not load Quarry"
exit 0
