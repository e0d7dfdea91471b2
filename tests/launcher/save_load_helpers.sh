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
# The keys the recordings press: the quick save, and one nothing is bound to.
f5=63
f7=65
