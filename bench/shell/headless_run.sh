#!/usr/bin/env bash
# A timed headless run of the real program on the sample game: CPU time per frame and peak memory.
#   bench/shell/headless_run.sh [frames] [build dir]
# LP_NUM_THREADS (the software renderer's threads) passes through; 0 draws on the program's own thread.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
frames=${1:-600}
build=${2:-$root/build}
out=$(GAME_HEADLESS=1 GAME_FRAMES="$frames" GAME_DATA="$root/sample-data" \
      /usr/bin/time -f "%U %S %e %M" "$build/bin/game" 2>&1 >/dev/null | tail -n 1)
read -r user sys wall peak <<<"$out"
awk -v u="$user" -v s="$sys" -v w="$wall" -v m="$peak" -v f="$frames" 'BEGIN {
  printf "frames %d: CPU %.2f ms per frame (user+sys, all threads), wall %.2f ms per frame, peak memory %.1f MB\n",
         f, (u + s) * 1000 / f, w * 1000 / f, m / 1024 }'
