#!/bin/sh
# The bundled result-table replay recording played as a player would: usage
# result_replay_run.sh PROGRAM DATA. Waited out, the Oval race ends on its
# result table; Replay by key brings up the replay bar on the menu level over
# the hidden HUD, its progress bar grows while the race plays back, a pause
# shows the play icon, and Escape returns to the result table.
set -e
program=$1
data=$2
rm -rf result-replay-run
cp -r "$data" result-replay-run
cd result-replay-run
rm -rf Zephyrix/out
"$program" --wd -nologos -input=Data/Recordings/OvalResultReplay.rec -play -frames 9800 \
  -dump-ui-at 9199,9300,9450,9560,9700 >out.txt 2>err.txt

# The snapshot after frame $1, up to the next one.
at() { sed -n "/^UI at frame $1:/,/^UI at frame [0-9]*:/p" out.txt | sed '1d;$d'; }
fail() { echo "result replay run: $1" >&2; exit 1; }
bar_scale() { at "$1" | grep 'IUIImage "ID_ReplayInsideBar"' | sed -n 's/.* scale=(\([0-9.]*\),.*/\1/p'; }

at 9199 | grep -q '^screen .* class MenuInGameResultSimpleRace .*focus "MenuInGameResultSimpleRace/G_KBMenu/KB_Continue"'
for frame in 9300 9450 9560; do
  at $frame | grep -q '^screen [0-9]* level "KelvoMenu" .* class KelvoMenuInGameReplay '
  at $frame | grep -q '^hidden screen .* class HUDScreen '
  if at $frame | grep -q '^screen .* class MenuInGameResultSimpleRace '; then fail "table under the bar at $frame"; fi
  if at $frame | grep -q '^screen .* class MenuBackground '; then fail "menu background at $frame"; fi
done
early=$(bar_scale 9300)
later=$(bar_scale 9450)
[ -n "$early" ] && [ -n "$later" ]
awk -v a="$early" -v b="$later" 'BEGIN { exit !(a > 0 && b > a) }'
at 9450 | grep -q 'IUIImage "PlayIcon" .*texture="rpl_pause"'
at 9560 | grep -q 'IUIImage "PlayIcon" .*texture="rpl_play"'
at 9700 | grep -q '^screen .* class MenuInGameResultSimpleRace '
if at 9700 | grep -q '^screen .* class KelvoMenuInGameReplay '; then fail "bar still up"; fi
