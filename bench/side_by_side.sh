#!/usr/bin/env bash
# Our headless race against SuperTuxKart's, on one pinned core, run after
# run in turn so that both see the same machine: `make run`'s race (the
# Oval, 9 quads, 180 s of game time) and SuperTuxKart's headless profile
# race (8 AI karts on its lighthouse track, 300 s). Prints each run's
# real-time factor (game seconds per wall-clock second) and their ratio.
#
#   bench/side_by_side.sh [RUNS] [CORE]      (defaults: 3 runs, core 0)
#
# It is found on the PATH or in /usr/games; STK_ROOT names a folder the
# Debian packages were unpacked into instead (dpkg-deb -x of supertuxkart,
# supertuxkart-data and the libraries and fonts they need), for a machine
# where they cannot be installed.
#
# SuperTuxKart is a yardstick only, never something the game builds or
# tests against: without it installed the script says so and ends well.
# Each of our runs plays on a fresh copy of data/ (as a fresh clone would)
# with its own runtime folder, so a game running elsewhere neither blocks
# it nor changes its race.
set -euo pipefail

runs=${1:-3}
core=${2:-0}
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/release/bin/Zephyrix"
stk=$(command -v supertuxkart || true)
[[ -z "$stk" && -x /usr/games/supertuxkart ]] && stk=/usr/games/supertuxkart
stk_env=()
if [[ -n "${STK_ROOT:-}" ]]; then
  stk="$STK_ROOT/usr/games/supertuxkart"
  [[ -x "$stk" ]] || { echo "side_by_side: STK_ROOT has no usr/games/supertuxkart: $STK_ROOT" >&2; exit 1; }
  libs="$STK_ROOT/usr/lib/x86_64-linux-gnu"
  stk_env=(LD_LIBRARY_PATH="$libs:$libs/pulseaudio${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
           SUPERTUXKART_DATADIR="$STK_ROOT/usr/share/games/supertuxkart")
fi

if [[ -z "$stk" ]]; then
  echo "side_by_side: SuperTuxKart is not installed (Debian package supertuxkart); nothing to compare"
  exit 0
fi
if [[ ! -x "$game" ]]; then
  echo "side_by_side: $game is missing; build it first (make build-game)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ours() {
  rm -rf "$work/data" "$work/run"
  cp -r "$root/data" "$work/data"
  rm -rf "$work/data/Zephyrix/out"
  mkdir -m 700 "$work/run"
  local line
  line=$(cd "$work/data" && XDG_RUNTIME_DIR="$work/run" taskset -c "$core" "$game" --wd -seconds 180 -level Oval 2>&1 |
         grep -o '([0-9.]*x real time)' | tail -n 1)
  [[ -n "$line" ]] || { echo "side_by_side: our race printed no real-time factor" >&2; exit 1; }
  echo "$line" | tr -d '(x' | awk '{print $1}'
}

theirs() {
  rm -rf "$work/home"
  mkdir -p "$work/home"
  # Its own home, so the player's settings stay as they are.
  local line
  mkdir -m 700 "$work/home/run"
  line=$(env "${stk_env[@]}" XDG_RUNTIME_DIR="$work/home/run" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
         XDG_CACHE_HOME="$work/home/.cache" taskset -c "$core" "$stk" --no-graphics --numkarts=8 \
         --track=lighthouse --profile-time=300 2>&1 | grep -o 'Number of frames: [0-9]* time [0-9.]*' | tail -n 1)
  [[ -n "$line" ]] || { echo "side_by_side: SuperTuxKart printed no profile time" >&2; exit 1; }
  echo "$line" | awk '{print 300 / $NF}'
}

echo "run  ours(x real time)  supertuxkart(x real time)  ratio"
for ((i = 1; i <= runs; ++i)); do
  a=$(ours)
  b=$(theirs)
  printf '%3d  %17.1f  %25.1f  %5.2f\n' "$i" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN {print a / b}')"
done
