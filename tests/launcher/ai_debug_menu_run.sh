#!/bin/sh
# The developers' AI debug menu by a recording on the Frontier, the
# developer keys on: Alt and the pad's right shoulder 12 s in open it over
# the race, 1 switches the waypoint display on and D twice makes every AI
# its target, so every townsperson's line shows the display; Escape closes
# the menu and the race runs on.
# usage: ai_debug_menu_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "ai_debug_menu_run: $*" >&2; exit 1; }
rm -rf ai-debug-menu && cp -r "$data" ai-debug-menu && cd ai-debug-menu || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
"$program" --wd -frames 900 -level Frontier -debugconf=Data/debugconf_devkeys.scr \
  -input=Data/Recordings/AIDebugAll.rec -play -dump-ui-at 790,880 -dump-world-filter NewAI -dump-world-at 700,880 \
  >out.txt 2>err.txt || fail "the run ended with $?"
sed -n '/^UI at frame 790:/,/^UI at frame 880:/p' out.txt >open.txt
sed -n '/^UI at frame 880:/,$p' out.txt >closed.txt
sed -n '/^World at frame 700:/,/^World at frame 880:/p' out.txt >before.txt
sed -n '/^World at frame 880:/,/^UI at frame/p' out.txt >after.txt
grep -q '^screen [0-9]* level "KelvoMenu" .* class MenuAIDebug .*state="Shown"' open.txt || fail "Alt and the right shoulder did not open the AI debug menu"
grep -q '^hidden screen [0-9]* level "KelvoMenu" .* class MenuAIDebug ' closed.txt || fail "Escape left the menu up"
! grep -q ' debug=' before.txt || fail "a display was on before the menu"
shown=$(grep -c '^NewAI .* debug=waypoint$' after.txt)
people=$(grep -c '^NewAI "' after.txt)
[ "$shown" -ge 3 ] && [ "$shown" -le "$people" ] || fail "$shown of $people AIs show the waypoint display"
tail -n 1 out.txt | grep -q '^Zephyrix run ended: level Frontier, 900 frames' || fail "no summary"
echo "ai debug menu run: opened at 790, $shown of $people AIs show their waypoint display at 880"
