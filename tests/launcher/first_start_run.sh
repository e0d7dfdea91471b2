#!/bin/sh
# The game's first start, as a player meets it: usage
# first_start_run.sh PROGRAM DATA. On a fresh write directory the menus open
# on the brightness, which Escape does not leave; the bundled recording
# accepts it with Enter and the main menu follows. The next start on the same
# write directory opens on the main menu.
set -u
program=$1
data=$2
rm -rf first-start-run
cp -r "$data" first-start-run || exit 1
cd first-start-run || exit 1
rm -rf Zephyrix/out
mkdir -m 700 lock || exit 1
export XDG_RUNTIME_DIR="$PWD/lock"

fail() { echo "first start run: $1" >&2; exit 1; }

# The screens a dump shows at one frame, one class name a line.
shown_at() { # file frame
  sed -n "/^UI at frame $2:/,/^UI at frame /p" "$1" | sed -n 's/^screen [0-9]* level .* class \([A-Za-z]*\) .*/\1/p'
}

"$program" --wd -nologos -frames 300 -input=Data/Recordings/FirstStart.rec -play -dump-ui-at 40,100,290 \
  >first.txt 2>first-err.txt || fail "the first start failed: $(cat first-err.txt)"
for frame in 40 100; do
  shown_at first.txt $frame | grep -qx KelvoGammaMenu || fail "frame $frame shows no brightness: $(shown_at first.txt $frame)"
  ! shown_at first.txt $frame | grep -qx KelvoMainMenu || fail "frame $frame shows the main menu under the brightness"
done
shown_at first.txt 290 | grep -qx KelvoMainMenu || fail "accepting the brightness leads nowhere: $(shown_at first.txt 290)"
! shown_at first.txt 290 | grep -qx KelvoGammaMenu || fail "the brightness stays after it was accepted"

"$program" --wd -nologos -frames 120 -dump-ui-at 40 >second.txt 2>second-err.txt ||
  fail "the second start failed: $(cat second-err.txt)"
shown_at second.txt 40 | grep -qx KelvoMainMenu || fail "the second start shows no main menu: $(shown_at second.txt 40)"
! shown_at second.txt 40 | grep -qx KelvoGammaMenu || fail "the second start asks for the brightness again"
exit 0
