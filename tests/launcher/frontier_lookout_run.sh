#!/bin/sh
# The Frontier's guard at his posts and the lookout on the hill, watched
# from the command line, twice: the lookout jumps off his perch in the box
# jump and lands on his mark, climbs the rock with the tall climb and
# stands on its top; the guard watches the river at the bank, idles at the
# hall and sits at the north post, each with the clip he plays. Both runs
# print the same dumps.
# usage: frontier_lookout_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "frontier_lookout_run: $*" >&2; exit 1; }
rm -rf lookout-run && cp -r "$data" lookout-run && cd lookout-run || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
frames=297,362,364,366,368,370,372,374,376,710,800,2000,3900,6000
for run in 1 2; do
  "$program" --wd -seconds 110 -level Frontier -dump-world-filter NewAIHuman -dump-world-at $frames >out$run.txt 2>err$run.txt ||
    fail "run $run ended with $?"
done
# The summary line tells the real time each run took; the dumps are the rest.
for run in 1 2; do grep -v '^Zephyrix run ended: ' out$run.txt >dump$run.txt; done
grep -q '^World at frame 6000:' dump1.txt || fail "the run printed no dump at frame 6000"
cmp -s dump1.txt dump2.txt || fail "the two runs printed different dumps"
at() { sed -n "/^World at frame $1:/,/^World at frame/p" out1.txt | grep "^NewAIHuman \"$2\" "; }
# Whether the line's position lies within 1 unit of the point.
near() { echo "$1" | sed -n 's/.* pos=(\([^)]*\)).*/\1/p' | tr ',' ' ' |
  awk -v x="$2" -v y="$3" -v z="$4" '{ n++; ok = NF == 3 && ($1-x)^2 + ($2-y)^2 + ($3-z)^2 < 1 } END { exit !(n == 1 && ok) }'; }
at 297 Lookout | grep -q ' animation C_N_S_BoxJumpDown_Jump phase .* activity mt_JumpDown started .* scenario EJmp ' ||
  fail "the lookout is not in his jump at frame 297"
landed=
for f in 362 364 366 368 370 372 374 376; do
  line=$(at $f Lookout)
  case "$line" in *" waypoint LookoutRockFoot "*) landed=$line; break ;; esac
done
[ -n "$landed" ] || fail "the lookout's jump did not end by frame 376"
near "$landed" 56850 3000 31000 || fail "the lookout did not land on his mark: $landed"
at 710 Lookout | grep -q ' animation C_N_S_Climb250_Climb phase .* activity mt_Climb started .* scenario ECmb ' ||
  fail "the lookout is not climbing the rock at frame 710"
near "$(at 800 Lookout)" 56200 3230 31000 || fail "the lookout does not stand on the rock at frame 800"
near "$(at 6000 Lookout)" 56200 3230 31000 || fail "the lookout left the rock's top"
at 2000 Guard | grep -q ' waypoint GuardBankPost .* activity bhv_LookAt started .* scenario ELA ' ||
  fail "the guard does not watch the river at the bank at frame 2000"
at 3900 Guard | grep -q ' waypoint GuardHallPost .* animation C_N_S_Idle_[A-Za-z]* phase .* activity bhv_PlayRandomAnim started .* scenario EPRA ' ||
  fail "the guard does not idle at the hall at frame 3900"
at 6000 Guard | grep -q ' waypoint GuardNorthPost .* animation C_N_S_SitGround phase .* activity bhv_SitOnGround started .* scenario ESoG ' ||
  fail "the guard does not sit at the north post at frame 6000"
exit 0
