# Shared by the quick-save runs: sourced with $program and $data set, from
# the folder the run may fill.
# save_load_copy DIR: a fresh copy of the data in DIR, entered, with its own
# single-instance lock folder.
save_load_copy() {
  rm -rf "$1"
  cp -r "$data" "$1"
  cd "$1"
  rm -rf Zephyrix/out
  mkdir -p Zephyrix/out
  mkdir -m 700 lock
  XDG_RUNTIME_DIR=$PWD/lock
  export XDG_RUNTIME_DIR
}
fail() { echo "save and load run: $1" >&2; exit 1; }
# save_load_recording LEVEL FRAME KEY NAME: a recording on LEVEL whose KEY
# goes down and up in frame FRAME (counted from 1), and that ends there.
save_load_recording() {
  {
    printf '%s\ngrain 25\nvalue 0\nvalue 0\n' "$1"
    [ "$2" -gt 1 ] && printf 'frame %d\n' $(($2 - 1))
    printf 'event 0 -1 %d 0 0 1\nevent 0 -1 %d 0 0 0\nframe\n' "$3" "$3"
  } >Zephyrix/out/$4.rec
}
# save_load_presses HEADER GRAIN "FRAME:KEY ..." NAME: a recording whose
# keys each go down in FRAME and up in the next, after the header line.
save_load_presses() {
  {
    printf '%s\ngrain %d\nvalue 0\nvalue 0\n' "$1" "$2"
    last=0
    for press in $3; do
      frame=${press%:*}
      key=${press#*:}
      [ $((frame - 1 - last)) -gt 0 ] && printf 'frame %d\n' $((frame - 1 - last))
      printf 'event 0 -1 %d 0 0 1\nframe\nevent 0 -1 %d 0 0 0\nframe\n' "$key" "$key"
      last=$((frame + 1))
    done
  } >Zephyrix/out/$4.rec
}
# The keys the recordings press: the quick save, and one nothing is bound to.
f5=63
f7=65

# The frame-for-frame comparison of a saving and a loading run; CLASS is the
# dumped class the runs compare: save_load_runs CLASS sets $dumps and $window.
save_load_runs() {
  dump_class=$1
  dumps="-dump-world-filter $1 -dump-world-at"
  # A dump holds at most 64 frames; SAVE_LOAD_WINDOW asks for fewer.
  window=${SAVE_LOAD_WINDOW:-63}
}
# Each dump of OUTPUT into DIR/FRAME, the compared class's lines only (an
# AI body's class takes in the human bodies too).
split_dumps() {
  rm -rf "$2"
  mkdir "$2"
  awk -v dir="$2" -v cls="$dump_class" '/^World at frame /{f = $4; sub(":", "", f); printf "" > (dir "/" f); next}
                   $1 == cls || $1 == cls "Human" {print > (dir "/" f)}' "$1"
}
same() { cmp -s "$1" "$2"; }
# save_load_saving_run RECORDING FRAME: the run that presses F5 in FRAME,
# each frame of the window after it in saved/.
save_load_saving_run() {
  "$program" --wd -frames $(($2 + window)) -input=$1.rec -play \
    $dumps "$(seq -s, "$2" $(($2 + window)))" >saved.txt 2>/dev/null || fail "the saving run failed"
  grep -qx 'save written to out/saves/quicksave_story1.sav' saved.txt || fail "frame $2: no save line"
  split_dumps saved.txt saved
}
# The save the loaded runs start from; a run of another save sets it first.
save=${save:-quicksave_story1}
# save_load_resume FRAME: the loaded runs. The loaded level stands while its
# loading screen shows: every second frame finds about where it steps again,
# then every frame from just before it into loaded/. Sets $loaded (a frame
# showing the loaded world), $start, $still (the last frame of the loaded run
# that shows the world as the save holds it) and $caught (the frame of the
# saving run that shows it).
save_load_resume() {
  "$program" --wd -frames 130 -load "$save" $dumps "$(seq -s, 2 2 128)" >coarse.txt 2>/dev/null ||
    fail "the coarse loaded run failed"
  split_dumps coarse.txt coarse
  loaded=
  moving=
  for f in $(seq 2 2 128); do
    [ -s coarse/$f ] || continue
    if [ -z "$loaded" ]; then loaded=$f; elif ! same coarse/$loaded coarse/$f; then moving=$f; break; fi
  done
  [ -n "$moving" ] || fail "the loaded level never stepped in its first 128 frames"
  start=$((moving - 2))
  "$program" --wd -frames $((start + window)) -load "$save" $dumps "$(seq -s, "$start" $((start + window)))" \
    >loaded.txt 2>/dev/null || fail "the loaded run failed"
  split_dumps loaded.txt loaded
  still=
  for f in $(seq "$start" $((start + window))); do
    same loaded/$f coarse/$loaded && still=$f
  done
  [ -n "$still" ] || fail "the loaded run never showed the loaded world"
  caught=
  for f in $(seq "$1" $(($1 + window))); do
    same saved/$f loaded/$still && caught=$f
  done
  [ -n "$caught" ] || fail "no frame of the saving run shows the world the save loaded: $(tr '\n' '|' <loaded/$still)"
}
# save_load_compare FRAME ALIKE: each frame after the caught one of the
# saving run against the loaded run's after as many, by the command ALIKE
# SAVED LOADED; at least 30 of them. Sets $compared.
save_load_compare() {
  compared=0
  while [ $((caught + compared + 1)) -le $(($1 + window)) ] && [ $((still + compared + 1)) -le $((start + window)) ]; do
    compared=$((compared + 1))
    $2 saved/$((caught + compared)) loaded/$((still + compared)) || {
      diff saved/$((caught + compared)) loaded/$((still + compared)) >&2 || true
      fail "frame $((still + compared)) of the loaded run is not frame $((caught + compared)) of the saving run"
    }
  done
  [ "$compared" -ge 30 ] || fail "only $compared frames after the load to compare"
}
