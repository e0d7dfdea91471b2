#!/bin/sh
# The Frontier raced and watched from the command line: every AI quad
# finishes its lap inside 120 s, the world dump at frames 60 and 600 lists
# the quads at both with places that moved, two runs print the same dumps,
# and the dump's switches refuse what they cannot print. A damaged copy of
# the level is refused in one line and nothing is raced.
# usage: frontier_dump_run.sh PROGRAM DATA_DIR
program=$1
data=$2
fail() { echo "frontier_dump_run: $*" >&2; exit 1; }
rm -rf frontier-run && cp -r "$data" frontier-run && cd frontier-run || exit 1
mkdir -m 700 lock && export XDG_RUNTIME_DIR="$PWD/lock"
for n in 1 2; do
  rm -rf Zephyrix/out
  "$program" --wd -seconds 120 -level Frontier -dump-world-at 60,600 -dump-world-filter RaceCarQuad \
    >out$n.txt 2>err$n.txt || fail "run $n ended with $?"
  sed -n '/^World at frame 60:/,/^Race results/p' out$n.txt | grep -v '^Race results' >dump$n.txt
done
cmp -s dump1.txt dump2.txt || fail "two runs printed different dumps"
grep -qE '^World at frame 60: 7 objects of .*Frontier[.]exp$' dump1.txt || fail "no quads at frame 60"
grep -qE '^World at frame 600: 7 objects of .*Frontier[.]exp$' dump1.txt || fail "no quads at frame 600"
sed -n '/^World at frame 60:/,/^World at frame 600:/p' dump1.txt | grep -E '^(RaceCarQuad|TarskAI) ' | sed 's/.* pos=\([^ ]*\) .*/\1/' >at60.txt
sed -n '/^World at frame 600:/,$p' dump1.txt | grep -E '^(RaceCarQuad|TarskAI) ' | sed 's/.* pos=\([^ ]*\) .*/\1/' >at600.txt
[ -z "$(sed -n '/^World at frame 60:/,/^World at frame 600:/p' dump1.txt | grep -E '^(RaceCarQuad|TarskAI) ' | cut -d' ' -f2 | sort | uniq -d)" ] ||
  fail "two quads share a name"
[ "$(wc -l <at60.txt)" -eq 7 ] && [ "$(wc -l <at600.txt)" -eq 7 ] || fail "not every quad at both frames"
! cmp -s at60.txt at600.txt || fail "the quads stood still between the frames"
grep -q '^TarskAI .* racer=".*" ai lap=0 rank=' dump1.txt || fail "a quad line tells no race state"
# Every AI quad rides its lap home with a time; the idle player does not.
[ "$(grep -cE '^ +[0-9]+  .+ +1 +[0-9]+[.][0-9]{3} +[0-9]+$' out1.txt)" -eq 6 ] || fail "not every AI quad finished"
tail -n 1 out1.txt | grep -q '^Zephyrix run ended: level Frontier' || fail "no summary"
# A quad put back on the track after the AI parked it keeps the bodies it
# had: no vehicle is built anew, so no physics file is read without a name.
! grep -q '^\[LoadVehicleDescription\]' err1.txt || fail "a quad's vehicle was built again without its physics file"

# A class no class has, and more frames than a dump takes: exit code 1 and
# one line naming the switch.
"$program" --wd -frames 5 -level Frontier -dump-world-filter NoSuchClass >bad.txt 2>bad.err
[ $? -eq 1 ] || fail "an unknown filter class did not end the run with 1"
grep -q -- '-dump-world-filter NoSuchClass' bad.err || fail "the refused class is not named"
[ "$(wc -l <bad.err)" -eq 1 ] || fail "the refused class took more than one line"
frames=$(seq -s, 1 65)
"$program" --wd -frames 5 -dump-world-at "$frames" >many.txt 2>many.err
[ $? -eq 1 ] || fail "65 dump frames did not end the run with 1"
grep -q -- '-dump-world-at' many.err && [ "$(wc -l <many.err)" -eq 1 ] || fail "65 dump frames not refused in one line"

# Damaged copies of the level file, as the Oval's: cut short, and a ref to
# an object the file does not have; each refused in one line.
level=Zephyrix/Data/Maps/Frontier/Frontier.exp
cp "$level" whole.exp
for damage in cut ref; do
  case $damage in
    cut) head -c 4000 whole.exp >"$level" ;;
    ref) sed 's/ref("m_Next", "MainStreet2")/ref("m_Next", "NoSuchPoint")/' whole.exp >"$level" ;;
  esac
  rm -rf Zephyrix/out
  "$program" --wd -frames 30 -level Frontier >damaged.txt 2>damaged.err || fail "$damage: run ended with $?"
  [ "$(grep -c '^\[LoadLevel\] .*Frontier.exp' damaged.err)" -eq 1 ] || fail "$damage: the level loader did not refuse it in one line"
  ! grep -q '^Race results' damaged.txt || fail "$damage: a damaged level was raced"
done
cp whole.exp "$level"
exit 0
