#!/bin/sh
# The Frontier's small fixtures from the command line, as the README's run
# shows them: the stable's location, the secret behind the chapel, the flag
# on its cloth physics, and the saloon's lamp placeholder not drawn.
# usage: frontier_fixtures_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "frontier_fixtures_run: $*" >&2; exit 1; }
rm -rf frontier-fixtures && cp -r "$data" frontier-fixtures && cd frontier-fixtures || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
"$program" --wd -seconds 10 -level Frontier -dump-world-filter EditorLocation -dump-world-filter SecretItem \
  -dump-world-filter Cloth -dump-world-filter HelperEditorObject -dump-world-at 300 >out.txt 2>err.txt ||
  fail "the run ended with $?"
sed -n '/^World at frame 300:/,/^Race /p' out.txt >at300.txt
grep -q '^EditorLocation "StableLocation" .* location=1000000 layer=Default enabled=no$' at300.txt ||
  fail "no stable location"
grep -q '^SecretItem "ChurchSecret" .* secret=101 taken=no active$' at300.txt || fail "no secret behind the chapel"
grep -q '^Cloth "TownFlag" .* cloth physics=5 enabled wakeup=yes$' at300.txt || fail "the flag is not on its cloth"
grep -q '^LightEditorObject "SaloonLamp" .* hidden ' at300.txt || fail "the lamp placeholder is drawn"
[ "$(grep -c '^\(Helper\|GLLight\|FilmsDynLight\)EditorObject .* drawn ' at300.txt)" -eq 3 ] ||
  fail "the other placeholders are not all drawn"
tail -n 1 out.txt | grep -q '^Zephyrix run ended: level Frontier' || fail "no summary"
