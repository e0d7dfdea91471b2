#!/bin/sh
# A screen layout damaged on disk is told in one line and the game goes on
# as it does without the file: usage damaged_layout_run.sh PROGRAM DATA. The
# level's loading screen, emptied, cut short or cut mid-line, once left the
# game on the loading screen for ever; each run here names the file and the
# fault in one line on standard error and races the Oval.
set -u
program=$1
data=$2
rm -rf damaged-layout-run
cp -r "$data" damaged-layout-run || exit 1
cd damaged-layout-run || exit 1
# A lock folder of its own: runs beside it keep theirs.
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
layout=Zephyrix/Data/menu/scr/MenuLoading.xui
cp "$layout" whole.xui
fail() { echo "damaged layout run: $1" >&2; exit 1; }
lines=$(wc -l <whole.xui)

# name|how the file is damaged|what its one line says
while IFS='|' read -r name damage expected; do
  [ -n "$name" ] || continue
  rm -rf Zephyrix/out
  cp whole.xui "$layout"
  sh -c "$damage" || fail "$name: could not damage the layout"
  "$program" --wd -level Oval -frames 400 >"$name.out" 2>"$name.err" || fail "$name: the run failed: $(tail -n 3 "$name.err")"
  [ "$(grep -c 'MenuLoading.xui' "$name.err")" -eq 1 ] || fail "$name: not one line names the layout: $(cat "$name.err")"
  grep -F 'MenuLoading.xui' "$name.err" | grep -qF "$expected" || fail "$name: '$(cat "$name.err")' does not say '$expected'"
  if grep -q '^\[CWVParse\]' "$name.err"; then fail "$name: the reader's own lines came too: $(cat "$name.err")"; fi
  grep -q '^Race results: 3 laps' "$name.out" || fail "$name: no race ran: $(tail -n 3 "$name.out")"
  tail -n 1 "$name.out" | grep -q 'run ended: level Oval,' || fail "$name: the Oval never loaded: $(tail -n 1 "$name.out")"
done <<TABLE
empty|: >$layout|MenuLoading.xui: the layout is empty
blank|printf '  \\r\\n\\t\\n' >$layout|the layout is empty
inside_a_block|sed -n '1,/{/p' whole.xui >$layout|the layout is cut short (it ends inside a block)
mid_line|head -c \$(( \$(wc -c <whole.xui) / 2 )) whole.xui >$layout|MenuLoading.xui: cannot parse:
TABLE

# Without the file at all the game goes on the same way.
rm -rf Zephyrix/out
rm "$layout"
"$program" --wd -level Oval -frames 400 >missing.out 2>missing.err || fail "missing: the run failed"
tail -n 1 missing.out | grep -q 'run ended: level Oval,' || fail "missing: the Oval never loaded"
[ "$lines" -gt 0 ] || fail "the bundled layout was empty to start with"
echo "damaged layout run: every case as expected"
