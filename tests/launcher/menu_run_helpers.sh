# Shared by the runs that walk the menus from recordings: sourced with
# $program, $data and $what (the run's name in its failures) set.
# menu_run_copy DIR: a fresh copy of the data in DIR, entered, whose player
# saw the game's first start (the menus open on the main menu), with its own
# single-instance lock folder and Data/debugconf_cheats.scr (the developer
# keys and cheats on).
menu_run_copy() {
  rm -rf "$1"
  mkdir "$1" || exit 1
  cd "$1" || exit 1
  cp -r "$data" data || exit 1
  rm -rf data/Zephyrix/out
  mkdir -p data/Zephyrix/out || exit 1
  : >data/Zephyrix/out/FirstRun.scr
  mkdir -m 700 lock || exit 1
  printf '!UseDeveloperKeys()\nUseDeveloperKeys()\n!UseDeveloperCheats()\nUseDeveloperCheats()\n' \
    >data/Zephyrix/Data/debugconf_cheats.scr
}
fail() { echo "$what: $1" >&2; exit 1; }
dump_at() { # file frame
  sed -n "/^UI at frame $2:/,/^UI at frame \|^World at frame /p" "$1"
}
expect_ui() { # name frame text
  dump_at "$1.txt" "$2" | grep -qF -- "$3" || fail "$1: frame $2 holds no '$3'"
}
expect() { # name text
  grep -qF -- "$2" "$1.txt" "$1.err" || fail "$1: no '$2'"
}
# menu_run NAME FRAMES SWITCHES...: the program for FRAMES frames on the
# copy's data playing Data/Recordings/NAME.rec with the menus traced, its
# output in NAME.txt and NAME.err; a program that does not end cleanly fails
# the run.
menu_run() {
  name=$1
  frames=$2
  shift 2
  (cd data && XDG_RUNTIME_DIR="$PWD/../lock" "$program" --wd -nologos -frames "$frames" "$@" \
    -input=Data/Recordings/$name.rec -play -trace-ui >"../$name.txt" 2>"../$name.err")
  status=$?
  [ "$status" -eq 0 ] || fail "$name: the program ended with $status: $(tail -3 "$name.err")"
}
