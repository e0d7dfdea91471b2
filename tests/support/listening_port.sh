# Sourced by the loopback scripts. listening_port FILE [SECONDS] waits up to
# SECONDS (10 unless given) of wall clock for a server's "LISTENING <port>"
# line in FILE and prints the port, or nothing when the line never came.
listening_port() {
  tries=0 found="" limit=$(( ${2:-10} * 10 ))
  while [ -z "$found" ] && [ $tries -lt $limit ]; do
    found=$(sed -n 's/^LISTENING \([0-9][0-9]*\)$/\1/p' "$1" | head -n 1)
    [ -z "$found" ] && sleep 0.1
    tries=$((tries + 1))
  done
  printf '%s' "$found"
}
