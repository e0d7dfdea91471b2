#!/bin/sh
# The quick-load key on the pause menu asks first, played by a recording on
# the Frontier: the question stands over the stopped race with Yes focused,
# Right moves to No, and No takes the player back into the race, which runs
# on from where it stood.
# usage: quick_load_question_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "quick_load_question_run: $*" >&2; exit 1; }
rm -rf quick-load-question && cp -r "$data" quick-load-question && cd quick-load-question || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
"$program" --wd -seconds 30 -level Frontier -input=Data/Recordings/FrontierQuickLoadQuestion.rec -play \
  -dump-ui-at 1000,1040,1060,1200 >out.txt 2>err.txt || fail "the run ended with $?"
sed -n '/^UI at frame 1000:/,/^UI at frame 1040:/p' out.txt >asked.txt
sed -n '/^UI at frame 1040:/,/^UI at frame 1060:/p' out.txt >on_no.txt
sed -n '/^UI at frame 1060:/,/^UI at frame 1200:/p' out.txt >answered.txt
sed -n '/^UI at frame 1200:/,$p' out.txt >later.txt
# The race clock's seconds and hundredths as the HUD shows them.
clock() { sed -n 's/^ *IUIText "RaceTimer_Pos_\([23]\)" visible=1 text="\([0-9]*\)".*/\2/p' "$1" | tr -d '\n'; }
grep -q '^screen [0-9]* level "KelvoMenu" .* class MenuQuickLoadWarning .* state="Shown"' asked.txt ||
  fail "the quick-load key did not ask"
grep -q '^screen [0-9]* level "KelvoMenu" .* class MenuYesNoDialog .*focus "MenuYesNoDialog/DialogWindow/ButtonYes"' asked.txt ||
  fail "the question does not open on Yes"
grep -q 'IUIText "T_TextMain" visible=1 text="Quick load.Load the last quick save? What you did since it was made is lost."' asked.txt ||
  fail "the question's text is not the quick-load one"
grep -q '^screen [0-9]* level "KelvoMenu" .* class MenuYesNoDialog .*focus "MenuYesNoDialog/DialogWindow/ButtonNo"' on_no.txt ||
  fail "Right did not move to No"
[ -n "$(clock asked.txt)" ] && [ "$(clock asked.txt)" = "$(clock on_no.txt)" ] || fail "the race ran on under the question"
grep -q '^hidden screen [0-9]* level "KelvoMenu" .* class MenuQuickLoadWarning ' answered.txt || fail "No left the question up"
grep -q '^hidden screen [0-9]* level "KelvoMenu" .* class MenuInGameKelvo ' answered.txt || fail "No left the pause menu up"
grep -q '^screen [0-9]* level "BrimelModule" .* class HUDScreen ' later.txt || fail "no HUD over the race after No"
[ "$(clock answered.txt)" != "$(clock later.txt)" ] || fail "the race stands after No"
tail -n 1 out.txt | grep -q '^Zephyrix run ended: level Frontier, 1980 frames' || fail "no summary"
