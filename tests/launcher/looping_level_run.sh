#!/bin/sh
# A level author's runaway script cannot flood the terminal: usage
# looping_level_run.sh PROGRAM DATA. Fifty conditions that take part in their
# own evaluation, watched by triggers checking every 0.0003 s, complain at
# every check; ten seconds of that race leave standard error under 1 MB, the
# complaint counted rather than repeated, and the run's first lines (the level
# loading) still in the crash log. The race itself runs to its end.
set -u
program=$1
data=$2
rm -rf looping-level-run
cp -r "$data" looping-level-run || exit 1
cd looping-level-run || exit 1
rm -rf Zephyrix/out
level=Zephyrix/Data/Maps/Oval/Oval.exp
log=Zephyrix/out/crash.log
fail() { echo "looping level run: $1" >&2; exit 1; }

i=0
while [ $i -lt 50 ]; do
  printf 'object("cnd_TRUE", "Loop%02d") {\n  ref("m_And", "Loop%02d")\n}\n' $i $i >>$level
  printf 'object("Trigger", "LoopCheck%02d") {\n  ref("cCondition", "Loop%02d")\n  float("fCheckInterval", 0.0003)\n  int("nTimes", -1)\n}\n' $i $i >>$level
  i=$((i + 1))
done

"$program" --wd -seconds 10 -level Oval >out.txt 2>err.txt || fail "the run failed: $(tail -n 3 err.txt)"
bytes=$(wc -c <err.txt)
[ "$bytes" -lt 1048576 ] || fail "$bytes bytes on standard error"
grep -q 'Loop07 takes part in its own evaluation' err.txt || fail "the complaint never reached the terminal"
grep -qE '^\[log\] [0-9]+ more times: \[Condition\] Loop07 takes part in its own evaluation' err.txt ||
  fail "the repeats were not counted"
grep -qx 'Level Data/Maps/Oval/Oval.exp loaded' "$log" || fail "the crash log lost the run's first lines"
grep -q '^Zephyrix run ended: level Oval,' out.txt || fail "the run did not end as a race run does"
exit 0
