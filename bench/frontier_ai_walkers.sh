#!/usr/bin/env bash
# The Frontier with forty more townspeople beside the Frontier as it ships,
# run after run in turn on one pinned core. Each walker paces between two
# waypoints of its own on the plain east of Main Street, as queued tasks of
# its brain: walk, change of waypoint, turn, and again. Prints each run's
# real-time factor (game seconds per wall-clock second) and the walkers'
# share of a frame; the Frontier with its walkers is to stay at 20x or more.
#
#   bench/frontier_ai_walkers.sh [RUNS] [CORE] [SECONDS]   (defaults: 2, 2, 60)
set -euo pipefail

runs=${1:-2}
core=${2:-2}
seconds=${3:-60}
walkers=40
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/release/bin/Zephyrix"
[[ -x "$game" ]] || { echo "frontier_ai_walkers: $game is missing; build it first (make build-game)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The walkers, each on a loop of two waypoints 8 m apart, in rows of four.
walker_block() {
  for ((i = 0; i < walkers; ++i)); do
    local x=$((46000 + (i % 4) * 300)) z=$((20000 + (i / 4) * 1500))
    cat <<EOF
object("NewAI", "BenchWalker$i") {
  parent("People")
  text("m_sMeshName", "frontier_townsman.msh")
  text("m_sSkinName", "duster")
  bool("bDisappearOnStart", 0)
  position([$x.0, 0, $z.0])
  forward([0, 0, 1])
  ref("cWaypoint", "BenchPathA$i")
}
object("Waypoint", "BenchPathA$i") {
  parent("People")
  position([$x.0, 0, $z.0])
  ref("cNext", "BenchPathB$i")
}
object("Waypoint", "BenchPathB$i") {
  parent("People")
  position([$x.0, 0, $((z + 800)).0])
  ref("cNext", "BenchPathA$i")
}
EOF
  done
}

# One run on a fresh copy of the data: its real-time factor.
run() {
  rm -rf "$work/data" "$work/run"
  cp -r "$root/data" "$work/data"
  rm -rf "$work/data/Zephyrix/out"
  mkdir -m 700 "$work/run"
  [[ "$1" == walkers ]] && walker_block >>"$work/data/Zephyrix/Data/Maps/Frontier/Frontier.exp"
  (cd "$work/data" && XDG_RUNTIME_DIR="$work/run" taskset -c "$core" "$game" --wd -seconds "$seconds" -level Frontier \
     2>/dev/null) | sed -n 's/.*(\([0-9.]*\)x real time).*/\1/p'
}

for ((r = 1; r <= runs; ++r)); do
  bare=$(run bare)
  busy=$(run walkers)
  awk -v r="$r" -v b="$bare" -v w="$busy" -v n="$walkers" 'BEGIN {
    printf "run %d: Frontier %.1fx real time, with %d walkers %.1fx (walkers %.0f%% of a frame)%s\n", r, b, n, w,
           100 * (1 / w - 1 / b) / (1 / w), ((w >= 20) ? "" : "  BELOW 20x") }'
done
