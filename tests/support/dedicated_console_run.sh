#!/bin/sh
# Starts the dedicated server, waits for it to say where it listens, types a
# server message with two blanks and then /Exit on its terminal, and checks
# what it printed and that it ended by itself with code 0.
#   dedicated_console_run.sh PROGRAM DATA WORKDIR
# Waits are bounded: 10 s of wall clock for LISTENING, 20 s for the end.
set -u
program=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
cp -r "$data" "$work/server" && mkdir -p "$work/server-run" || exit 1
cd "$work/server" || exit 1
rm -rf Zephyrix/out
: >out.txt
typer() {
  tries=0
  while ! grep -q '^LISTENING [0-9][0-9]*$' out.txt && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  printf '/AdminSay hello  world\n'
  sleep 0.5
  printf '/Exit\n'
  # The input stays open while the server counts down its 5 seconds.
  sleep 12
}
typer | XDG_RUNTIME_DIR="$work/server-run" timeout 20 "$program" --wd -dedicated -port 0 >>out.txt 2>err.txt &
server=$!
wait "$server"
code=$?
fail() { echo "$1 (exit code $code)"; echo "--- out"; cat out.txt; echo "--- err"; tail -n 20 err.txt; exit 1; }
[ "$code" -eq 0 ] || fail "the server did not end cleanly"
grep -q '^LISTENING [0-9][0-9]*$' out.txt || fail "the server never said where it listens"
grep -qx 'hello  world' out.txt || fail "the server message lost its blanks or never came"
grep -qx 'The server will be shut down' out.txt || fail "the shut-down was not announced"
grep -q '^\[ServerConsole\] end of input' Zephyrix/out/crash.log && fail "the run ended by the end of input, not by /Exit"
exit 0
