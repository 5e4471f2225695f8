#!/usr/bin/env bash
# CPU time of a main-menu frame of the real program on the sample game, headless: two runs that differ only in
# how long they stay at the menu (the splash pictures end by frame 400), so start-up and splash cancel out.
#   bench/shell/main_menu_frame.sh [extra frames] [build dir]
# Run with LP_NUM_THREADS=0 to draw on the program's own thread; pin it with taskset on a loaded machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
extra=${1:-1000}
build=${2:-$root/build}
base=450
user_data=$(mktemp -d)
trap 'rm -rf "$user_data"' EXIT
cpu() {
  GAME_HEADLESS=1 GAME_FRAMES="$1" GAME_DATA="$root/sample-data" GAME_USER_DATA="$user_data" \
    /usr/bin/time -f "%U %S" "$build/bin/game" 2>&1 >/dev/null | tail -n 1 | awk '{ print $1 + $2 }'
}
short=$(cpu "$base")
long=$(cpu $((base + extra)))
awk -v s="$short" -v l="$long" -v n="$extra" 'BEGIN {
  printf "main menu: CPU %.2f ms per frame (user+sys, all threads, over %d frames)\n", (l - s) * 1000 / n, n }'
