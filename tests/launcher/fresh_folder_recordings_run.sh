#!/bin/sh
# The bundled menu recordings that start on a fresh write folder, each played
# as docs/recordings.md says on its own fresh copy of the data: usage
# fresh_folder_recordings_run.sh PROGRAM DATA. Each meets the game's first
# start (the brightness before the main menu), passes it as a player does and
# ends where its row says: the dump at the row's frame holds the row's line.
set -u
program=$1
data=$2
rm -rf fresh-folder-recordings-run
mkdir fresh-folder-recordings-run || exit 1
cd fresh-folder-recordings-run || exit 1

fail() { echo "fresh folder recordings: $1" >&2; exit 1; }

# The dump a run printed at one frame.
dump_at() { # file frame
  sed -n "/^UI at frame $2:/,/^UI at frame /p" "$1"
}
# The frame a screen was first shown at, from the UI trace.
first_shown() { # file screen
  sed -n "s/^\[UI frame \([0-9]*\)\] Shown $2\$/\1/p" "$1" | head -n 1
}

# recording|switches as the row gives them|frame of the dump|a line that dump must hold
while IFS='|' read -r recording switches frame expected; do
  case $recording in '' | '#'*) continue ;; esac
  rm -rf "$recording" && cp -r "$data" "$recording" || exit 1
  rm -rf "$recording/Zephyrix/out"
  mkdir -m 700 "$recording/lock" || exit 1
  # shellcheck disable=SC2086 # the switches are words of the table
  (cd "$recording" && XDG_RUNTIME_DIR="$PWD/lock" "$program" --wd $switches \
    -input=Data/Recordings/$recording.rec -play -dump-ui-at "$frame" -trace-ui >out.txt 2>err.txt) ||
    fail "$recording: the run failed: $(cat "$recording/err.txt")"
  out=$recording/out.txt
  gamma=$(first_shown "$out" MenuGamma)
  main=$(first_shown "$out" MenuMain)
  [ -n "$gamma" ] || fail "$recording: the run never met the first start's brightness"
  [ -n "$main" ] && [ "$main" -gt "$gamma" ] || fail "$recording: the main menu did not follow the brightness"
  dump_at "$out" "$frame" | grep -qF -- "$expected" ||
    fail "$recording: frame $frame holds no '$expected': $(dump_at "$out" "$frame" | grep '^screen')"
done <<'TABLE'
# Ann's own page of the dashboard, signed in after she was made.
DashboardNewProfile|-nologos -frames 1233|1213|IUIText "T_PlayerName" visible=1 text="Ann"
# The online hub, its quick match in focus, after the garage's Continue.
MultiplayerOnline|-nologos -online -frames 1933|1913|class KelvoOnlineMenu "MenuMpl" layout "data\menu\scr\MenuMpl.xui" focus "MenuMpl/ID_BUTTONS/ID_QUICK_PLAYER_MATCH" state="Shown"
TABLE
exit 0
