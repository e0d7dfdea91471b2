#!/bin/sh
# Starts the dedicated server, waits for it to say where it listens and for
# its game to run (a line typed before that is refused), types a
# server message with two blanks, waits for it to be echoed, types /Exit on
# its terminal, and checks what it printed and that it ended by itself with
# code 0.
#   dedicated_console_run.sh PROGRAM DATA WORKDIR
# Every wait is for the server's own words or its end, bounded generously so
# a loaded machine only makes the run slower: 120 s for LISTENING, 120 s for
# the race to start preparing, 60 s for the echo, and the server's input
# stays open until it has ended (240 s at most for the whole run).
set -u
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
cp -r "$data" "$work/server" && mkdir -p "$work/server-run" || exit 1
cd "$work/server" || exit 1
rm -rf Zephyrix/out
: >out.txt
ended="$work/server-ended"
rm -f "$ended"
# Polls (tenths of a second, at most $1 of them) until the command succeeds.
dcr_wait_for() {
  limit=$1
  shift
  tries=0
  while ! "$@" && [ $tries -lt "$limit" ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
}
typer() {
  dcr_wait_for 1200 grep -q '^LISTENING [0-9][0-9]*$' out.txt
  dcr_wait_for 1200 grep -q '^Race state IDLE -> PREPARING' Zephyrix/out/crash.log 2>/dev/null
  printf '/AdminSay hello  world\n'
  dcr_wait_for 600 grep -qx 'hello  world' out.txt
  printf '/Exit\n'
  # The input stays open while the server counts down its 5 seconds: an end
  # of input before the server has gone would end it by another path.
  dcr_wait_for 2400 test -e "$ended"
}
# The terminal is a named pipe, not a pipeline: a wait on a pipeline's last
# process would wait for the typer as well, which waits for the server's end.
terminal="$work/terminal"
mkfifo "$terminal" || exit 1
typer >"$terminal" &
typist=$!
XDG_RUNTIME_DIR="$work/server-run" timeout 240 "$program" --wd -dedicated -port 0 <"$terminal" >>out.txt 2>err.txt &
server=$!
wait "$server"
code=$?
: >"$ended"
wait "$typist"
fail() { echo "$1 (exit code $code)"; echo "--- out"; cat out.txt; echo "--- err"; tail -n 20 err.txt; exit 1; }
[ "$code" -eq 0 ] || fail "the server did not end cleanly"
grep -q '^LISTENING [0-9][0-9]*$' out.txt || fail "the server never said where it listens"
grep -qx 'hello  world' out.txt || fail "the server message lost its blanks or never came"
grep -qx 'The server will be shut down' out.txt || fail "the shut-down was not announced"
grep -q '^\[ServerConsole\] end of input' Zephyrix/out/crash.log && fail "the run ended by the end of input, not by /Exit"
exit 0
