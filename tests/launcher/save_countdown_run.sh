#!/bin/sh
# A quick save while the Frontier's mission countdown runs, loaded by a new
# program: usage save_countdown_run.sh PROGRAM DATA FRAME. A recording
# presses F5 (bound in the data's Data/UserControls.scr) in FRAME; the
# save's listed description names the Frontier. "-load quicksave_story1" then
# starts a new process on the save: the loaded countdown starts from the
# time left the save caught (the save is taken a few frames after the
# dumped frame, so within a quarter second under it), then counts on down.
set -e
program=$1
data=$2
frame=$3
. "$(dirname "$0")/save_load_helpers.sh"
save_load_copy save-countdown-run

remaining() { sed -n 's/.* remaining=\([0-9.]*\).*/\1/p' "$1" | head -1; }
save_load_recording Frontier "$frame" "$f5" SaveCountdown
"$program" --wd -frames $((frame + 2)) -input=SaveCountdown.rec -play -dump-world-filter CountdownTimer \
  -dump-world-at "$frame" >saved.txt 2>/dev/null || fail "the saving run failed"
grep -qx 'save written to out/saves/quicksave_story1.sav' saved.txt || fail "no save line"
tr -d '\000' <Zephyrix/out/saves/quicksave_story1.sav | grep -q ', Frontier' || fail "the save's description names no Frontier"
saved=$(remaining saved.txt)
[ -n "$saved" ] || fail "the countdown was not running at the save: $(grep CountdownTimer saved.txt)"

"$program" --wd -frames 260 -load quicksave_story1 -dump-world-filter CountdownTimer -dump-world-at "$(seq -s, 4 4 256)" \
  >loaded.txt 2>/dev/null || fail "the loaded run failed"
first=$(grep -m1 'CountdownTimer' loaded.txt | sed -n 's/.* remaining=\([0-9.]*\).*/\1/p')
last=$(grep 'CountdownTimer' loaded.txt | tail -1 | sed -n 's/.* remaining=\([0-9.]*\).*/\1/p')
[ -n "$first" ] && [ -n "$last" ] || fail "the loaded countdown does not run: $(grep -m1 CountdownTimer loaded.txt)"
awk -v s="$saved" -v f="$first" -v l="$last" 'BEGIN {
  if (f > s || s - f > 0.25) { print "loaded at " f " s left, saved at " s > "/dev/stderr"; exit 1 }
  if (!(l < f - 1)) { print "the loaded countdown stands at " l > "/dev/stderr"; exit 1 } }' ||
  fail "the loaded countdown is not the saved one going on"
