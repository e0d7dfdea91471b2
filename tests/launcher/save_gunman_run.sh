#!/bin/sh
# A quick save taken during the Frontier lap as the player's quad nears the
# town, loaded by a new program: usage save_gunman_run.sh PROGRAM DATA FRAME
# [NAME...].
# The lap's recording with F5 pressed in FRAME saves the game; "-load
# quicksave_story1" starts a new process on the save. Every townsman's brain,
# the gunman's first, dumps in the loaded program the line it dumped in the
# saving run, frame for frame from the frame after the save; and the loaded
# race runs on to its results table.
# With NAMEs, only those townspeople's brains and bodies are compared: a
# brain that draws on the level's shared random stream after the load (a
# recognition's delay) draws other values than in the saving run, whose
# recording's playback and fire lights' flicker draw on it too, frame by
# frame, where the loaded run's do not; the gunman on his run draws none,
# nor a dead man.
set -e
program=$1
data=$2
frame=$3
shift 3
names="$*"
. "$(dirname "$0")/save_load_helpers.sh"
# A folder of its own for each frame: the runs of other frames go on beside it.
save_load_copy save-gunman-run-$frame

# The townspeople's bodies tell when the loaded level steps again (their
# brains' lines stand still for seconds on end); both are compared.
save_load_runs AIControllerHuman
dumps="-dump-world-filter NewAIHuman -dump-world-filter AIControllerHuman -dump-world-at"
split_dumps() {
  rm -rf "$2"
  mkdir "$2"
  awk -v dir="$2" -v names="$names" '
    BEGIN { n = split(names, list, " "); for (i = 1; i <= n; i++) { keep["\"" list[i] "\""] = 1; keep["\"Controller_of_" list[i] "\""] = 1 } }
    /^World at frame /{f = $4; sub(":", "", f); printf "" > (dir "/" f); next}
    ($1 == "NewAIHuman" || $1 == "AIControllerHuman") && (n == 0 || ($2 in keep)) {print > (dir "/" f)}' "$1"
}
# The lap as recorded, F5 going down and up in FRAME.
awk -v at="$frame" -v key="$f5" '
  $0 == "frame" && ++frames == at { printf "event 0 -1 %d 0 0 1\nevent 0 -1 %d 0 0 0\n", key, key }
  { print }' Zephyrix/Data/Recordings/FrontierLap.rec >Zephyrix/out/SaveGunman.rec
save_load_saving_run SaveGunman "$frame"
grep -q '"Controller_of_Gunman"' saved/$frame || fail "the saving run dumps no gunman's brain at frame $frame"
# A brain's delayed reactions are not saved: a save with one pending loads a
# brain that never has it, so the frame must find none pending.
! grep -q ' stimuli .*delayed ' saved/$frame || fail "frame $frame has delayed reactions pending, which no save keeps"

save_load_resume "$frame"
# alike SAVED LOADED: the brains' lines the same; the bodies' too, but that a
# looping clip read just at its end may say "phase 1.00" where the other run,
# a microsecond of the loaded clock later, says "phase 0.00" of the next loop.
alike() {
  cmp -s "$1" "$2" && return 0
  grep '^AIControllerHuman ' "$1" >brains-saved.txt
  grep '^AIControllerHuman ' "$2" >brains-loaded.txt
  same brains-saved.txt brains-loaded.txt || return 1
  sed 's/ phase 1\.00 / phase 0.00 /' "$1" >bodies-saved.txt
  sed 's/ phase 1\.00 / phase 0.00 /' "$2" >bodies-loaded.txt
  same bodies-saved.txt bodies-loaded.txt
}
save_load_compare "$frame" alike
# The frame after the one the save holds, the gunman's brain alone.
next_saved=$(grep '"Controller_of_Gunman"' saved/$((caught + 1)))
next_loaded=$(grep '"Controller_of_Gunman"' loaded/$((still + 1)))
[ -n "$next_saved" ] && [ "$next_saved" = "$next_loaded" ] ||
  fail "the gunman's brain after the load: $next_loaded, in the saving run: $next_saved"

# The loaded race goes on to its results: every racer listed once.
"$program" --wd -seconds 90 -load quicksave_story1 >loaded-race.txt 2>/dev/null || fail "the loaded race failed"
grep -q '^Race results: 1 laps, 7 racers' loaded-race.txt || fail "the loaded race printed no results table"
[ "$(sed -n '/^Race results:/,$p' loaded-race.txt | grep -Ec '^ +[1-7]  ')" -eq 7 ] ||
  fail "the loaded race's table does not list its seven racers: $(sed -n '/^Race results:/,$p' loaded-race.txt)"
echo "save at $frame: the loaded brains dump the saving run's lines from frame $caught on, $compared frames"
