# Sourced by the dedicated arena scripts. arena_dedicated PROGRAM DATA WORK
# SERVER_SECONDS SERVER_DUMPS CLIENT_SECONDS RECORDING CLIENT_DUMPS [MODE] runs
# a dedicated server whose settings name FrontierArena and MODE (team
# deathmatch unless named; forty seconds a round) with two clients joined
# over loopback: client one plays RECORDING, client two keeps the side its
# team screen opens on and plays TWO_RECORDING when one is named.
#   ... [MODE [TWO_RECORDING]]
# SERVER_DUMPS and CLIENT_DUMPS are the runs' dump switches. Each side's
# copy of the data, and its out.txt and err.txt, are left under WORK/server,
# WORK/one and WORK/two; it returns 1 when the server never listened.
. "$(dirname "$0")/listening_port.sh"
arena_dedicated() {
  program=$1 data=$2 work=$3
  rm -rf "$work" && mkdir -p "$work" || return 1
  for side in server one two; do
    cp -r "$data" "$work/$side" && mkdir -p "$work/$side-run" || return 1
  done
  printf '!Map(s, s)\r\n!PlayersToStart(i)\r\n!TimeLimit(i)\r\nMap("FrontierArena", "%s")\r\nPlayersToStart(2)\r\nTimeLimit(40)\r\n' "${9:-teamdeathmatch}" \
    >"$work/server/Zephyrix/DedicatedServerSettings.scr"
  cd "$work/server" || return 1
  # A dedicated server ends with its input: a pipe held open until the clients are done.
  mkfifo "$work/server-input" || return 1
  XDG_RUNTIME_DIR="$work/server-run" "$program" --wd -realtime -seconds "$4" -dedicated -port 0 $5 \
    <"$work/server-input" >out.txt 2>err.txt &
  server=$!
  exec 3>"$work/server-input"
  port=$(listening_port out.txt 60)
  if [ -z "$port" ]; then
    kill "$server" 2>/dev/null
    echo "the server never said where it listens"; cat err.txt; return 1
  fi
  for side in one two; do
    cd "$work/$side" || return 1
    play=
    [ "$side" = one ] && play="-input=Data/Recordings/$7 -play"
    [ "$side" = two ] && [ -n "${10:-}" ] && play="-input=Data/Recordings/${10} -play"
    XDG_RUNTIME_DIR="$work/$side-run" "$program" --wd -realtime -seconds "$6" -join "127.0.0.1:$port" $play $8 \
      </dev/null >out.txt 2>err.txt &
    eval "pid_$side=\$!"
  done
  wait "$pid_one"; wait "$pid_two"
  exec 3>&-
  wait "$server"
  cd "$work"
}
# shot_down MODE SHOOTER VICTIM LOG: the server's LOG shows the shooter's five
# allowed hits taking the victim from 400 down to his death; it says which
# is missing and returns 1 otherwise.
shot_down() {
  for health in 400 300 200 100; do
    grep -qx "\[$1\] $2 fires at $3: the rules allow the hit, health $health" "$4" ||
      { echo "no shot of $2 left $3 at $health"; return 1; }
  done
  grep -qx "\[$1\] $2 fires at $3: the rules allow the hit, health 0, dead" "$4" ||
    { echo "the fifth shot did not kill $3"; return 1; }
}
