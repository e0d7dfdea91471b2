#!/bin/sh
# The dashboard's messages and friends between two online profiles, played
# as docs/recordings.md says on one fresh copy of the data: usage
# dashboard_friends_recordings_run.sh PROGRAM DATA. After the first start,
# one run makes Bob, the next makes Ann, who asks Bob to be her friend and
# writes to him; Bob's run finds both in his inbox and accepts; Ann's last
# run lists Bob as her friend.
set -u
program=$1
data=$2
rm -rf dashboard-friends-run
mkdir dashboard-friends-run || exit 1
cd dashboard-friends-run || exit 1
cp -r "$data" data || exit 1
rm -rf data/Zephyrix/out
mkdir -m 700 lock || exit 1

fail() { echo "dashboard friends recordings: $1" >&2; exit 1; }
dump_at() { # file frame
  sed -n "/^UI at frame $2:/,/^UI at frame /p" "$1"
}
run() { # name frames dump-frames
  (cd data && XDG_RUNTIME_DIR="$PWD/../lock" "$program" --wd -nologos -online -frames "$2" \
    -input=Data/Recordings/$1.rec -play -dump-ui-at "$3" >"../$1.txt" 2>"../$1.err") ||
    fail "$1: the run failed: $(cat "$1.err")"
}
expect() { # name frame line
  dump_at "$1.txt" "$2" | grep -qF -- "$3" || fail "$1: frame $2 holds no '$3'"
}

run FirstStart 300 290
run DashboardFriendsSetUp 950 940
run DashboardFriendsAnn 1968 1470
expect DashboardFriendsAnn 1470 'IUIText "TextPrezenter" visible=1 text="Bob (Friend request sent)"'
run DashboardFriendsBob 1000 730,990
expect DashboardFriendsBob 730 'IUIText "TextPrezenter" visible=1 text="[Ann] (Friend request) "'
expect DashboardFriendsBob 730 'IUIText "TextPrezenter" visible=1 text="[Ann] (Text) "'
expect DashboardFriendsBob 990 'IUIText "T_Status" visible=1 text="Ann is on your friend list already."'
run DashboardFriendsAnnAgain 810 800
expect DashboardFriendsAnnAgain 800 'IUIText "TextPrezenter" visible=1 text="Bob"'
exit 0
