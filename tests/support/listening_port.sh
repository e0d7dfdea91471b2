# Sourced by the loopback scripts. listening_port FILE waits up to 10 s of
# wall clock for a server's "LISTENING <port>" line in FILE and prints the
# port, or nothing when the line never came.
listening_port() {
  tries=0 found=""
  while [ -z "$found" ] && [ $tries -lt 100 ]; do
    found=$(sed -n 's/^LISTENING \([0-9][0-9]*\)$/\1/p' "$1" | head -n 1)
    [ -z "$found" ] && sleep 0.1
    tries=$((tries + 1))
  done
  printf '%s' "$found"
}
