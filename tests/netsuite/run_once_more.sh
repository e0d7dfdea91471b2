#!/usr/bin/env bash
# Runs the network suite and, when cases fail, runs just those once more.
# Its servers and clients are real processes paced to the wall clock, and on
# a shared machine a process the scheduler starved for a while misses a
# deadline the game itself would keep; the same case failing twice is a fault.
# A run that ends without naming its failed cases (a crash) is not repeated.
set -u
program="$1"
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$program" "$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
[ "$rc" -eq 0 ] && exit 0
failed=$(sed -nE 's/^\[  FAILED  \] ([A-Za-z0-9_/]+\.[A-Za-z0-9_/]+).*/\1/p' "$log" | sort -u | paste -sd: -)
if [ -z "$failed" ]; then
  echo "netsuite: the run ended with $rc and named no failed case"
  exit "$rc"
fi
echo "netsuite: once more, alone: $failed"
"$program" "$@" --gtest_filter="$failed"
rc=$?
[ "$rc" -eq 0 ] && echo "netsuite: passed when run once more: $failed"
exit "$rc"
