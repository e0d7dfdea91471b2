#!/usr/bin/env bash
# Every command the README shows, followed as a reader would: usage
# readme_commands_run.sh PROGRAM SOURCE_ROOT.
#
# Each `./zephyrix ...` line of the README's code blocks runs, in the
# README's order, through the repository's own ./zephyrix on one fresh copy
# of data/ (one write directory for all, as a reader's), on the program
# given (the script's build step is for people). A run that would not end by
# itself gets -frames 120; a -seconds above 30 is cut to 30 to keep the test
# short. Each must exit 0, or non-zero where the README marks it "fails on
# purpose". Servers and joins take ports and a second program, so they are
# not run here; like every command, they may name only switches the README's
# table lists and the program's sources know.
set -u
program=$1
root=$2
readme=$root/README.md
work=readme-run

fail() { echo "README commands: $1" >&2; exit 1; }

# The README's code blocks, one command a line (a trailing "\" continues it).
code_lines() {
  awk '/^```/ { inside = !inside; next }
       inside { if (sub(/\\$/, "")) { held = held $0; next } print held $0; held = "" }' "$readme"
}

# The switch names of the README's table: `-frames N` gives -frames,
# `-input=NAME` gives -input=.
table_switches() {
  sed -n '/^## Switches/,/^## /p' "$readme" | sed -n 's/^| `\([^`]*\)`.*/\1/p' |
    awk '{ name = $1; eq = index(name, "="); if (eq) name = substr(name, 1, eq); print name }'
}

switch_name() {
  case $1 in
    -[0-9]*) return 1 ;;
    -*=*) printf '%s=' "${1%%=*}" ;;
    -*) printf '%s' "$1" ;;
    *) return 1 ;;
  esac
}

check_switches() {
  local word name
  for word in "$@"; do
    name=$(switch_name "$word") || continue
    grep -qxF -- "$name" "$work/switches.txt" || fail "\"$name\" (in: ./zephyrix $*) is not in the switch table"
    grep -rqF --include='*.cpp' --include='*.h' -- "\"$name\"" "$root/launcher" "$root/foundation" "$root/games" "$root/race" \
      "$root/platform" || fail "\"$name\" (in: ./zephyrix $*) is no switch the program reads"
  done
}

# The switches a run gets here: a run that would go on for ever ends after
# 120 frames, a long one after 30 s of game time.
short_run_args() {
  local ends=0 previous="" word
  for word in "$@"; do
    case $word in -frames | -seconds | -hash-admin-password) ends=1 ;; esac
    if [ "$previous" = "-seconds" ] && awk -v s="$word" 'BEGIN { exit !(s + 0 > 30) }'; then word=30; fi
    printf '%s\n' "$word"
    previous=$word
  done
  [ $ends -eq 1 ] || printf '%s\n' -frames 120
}

rm -rf "$work"
mkdir -p "$work"
cp -r "$root/data" "$work/data" || fail "cannot copy the data"
rm -rf "$work/data/Zephyrix/out"
table_switches >"$work/switches.txt"
[ -s "$work/switches.txt" ] || fail "no switch table"
# A reader who types a password where one is asked: the only command that
# reads standard input here is the administrator's password tool.
printf 'readme check password\n' >"$work/stdin.txt"

code_lines >"$work/lines.txt"
[ "$(head -n 2 "$work/lines.txt" | awk '{ print $1, $2 }' | tr '\n' ' ')" = "make run make test " ] ||
  fail "the README does not start with make run and make test"

ran=0 skipped=0 n=0
while IFS= read -r line; do
  command=${line%%#*}
  marker=${line#"$command"}
  read -ra words <<<"$command"
  assignments=0
  while [ $assignments -lt ${#words[@]} ] && [[ ${words[$assignments]} =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
    assignments=$((assignments + 1))
  done
  [ "${words[$assignments]:-}" = "./zephyrix" ] || continue
  args=("${words[@]:$((assignments + 1))}")
  check_switches "${args[@]}"
  if printf '%s\n' "${args[@]}" | grep -qxE -- '-server|-dedicated|-join'; then
    skipped=$((skipped + 1))
    continue
  fi
  [ $assignments -eq 0 ] || fail "cannot run a command with its own environment here: $line"
  case $command in *[\'\"\`\$\|\;\&\<\>]*) fail "not a plain command: $line" ;; esac
  mapfile -t run_args < <(short_run_args "${args[@]}")
  n=$((n + 1))
  ZEPHYRIX_PROGRAM=$program ZEPHYRIX_DATA=$work/data "$root/zephyrix" "${run_args[@]}" \
    <"$work/stdin.txt" >"$work/out$n.txt" 2>"$work/err$n.txt"
  code=$?
  case $marker in
    *"fails on purpose"*) [ $code -ne 0 ] || fail "exit 0, but the README says it fails: $line" ;;
    *) [ $code -eq 0 ] || { tail -n 5 "$work/err$n.txt" >&2; fail "exit $code: $line"; } ;;
  esac
  # A game run, not the password tool, says what ran as it ends.
  case " ${args[*]} " in
    *" -hash-admin-password "*) grep -qE '^argon2id[$]' "$work/out$n.txt" || fail "no stored form: $line" ;;
    *) [ $code -ne 0 ] || grep -q '^Zephyrix run ended: ' "$work/out$n.txt" || fail "no summary line: $line" ;;
  esac
  ran=$((ran + 1))
done <"$work/lines.txt"

[ $ran -gt 0 ] || fail "no command ran"
echo "README commands: $ran ran, $skipped multi-process checked for their switches only"
