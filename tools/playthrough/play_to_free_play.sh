#!/usr/bin/env bash
# Plays the sample game as a new player would, in a real window on a virtual display with a window manager: the
# main menu and each of its dialogs, then the story from a new profile through the garden's first round and into
# its second (which opens free play), the shop, the collection, the exit dialog opened and closed with Escape, back
# to the menu and into free play. Each screen is captured from the game's window as <out>/NN_name.png.
#   tools/playthrough/play_to_free_play.sh [build folder (build)] [out folder (playthrough)]
# Needs Xvfb, openbox, xdotool (scripts/setup installs them) and ImageMagick's import. The clicks are at the sample
# layouts' places (1024 x 768, the window's own units); the waits are generous, for a loaded machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-playthrough}
mkdir -p "$out"
out=$(cd "$out" && pwd)
for tool in Xvfb openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "play_to_free_play: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
pids+=($!)
exec 3>&-
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "play_to_free_play: no X server could be started" >&2; exit 2; }
export DISPLAY=":$(head -1 "$work/display")"
openbox --startup "touch $work/wm" 2>/dev/null &
pids+=($!)
for _ in $(seq 300); do [ -e "$work/wm" ] && break; sleep 0.1; done

(cd "$root/sample-data" && GAME_DATA="$PWD" GAME_USER_DATA="$work/user" SDL_AUDIODRIVER=dummy \
  exec "$build/bin/game" > "$work/game.txt" 2>&1) &
pids+=($!)
W=""
for _ in $(seq 300); do W=$(xdotool search --name "^Hidden Adventure$" 2>/dev/null | head -1 || true); [ -n "$W" ] && break; sleep 0.2; done
[ -n "$W" ] || { echo "play_to_free_play: the game's window did not appear" >&2; cat "$work/game.txt" >&2; exit 1; }

clk() { xdotool mousemove --window "$W" "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep "${3:-1.5}"; }
point() { xdotool mousemove --window "$W" "$1" "$2"; sleep "${3:-0.5}"; }
press() { xdotool key --window "$W" "$1"; sleep "${2:-1}"; }
shot() { import -window "$W" "$out/$1.png"; echo "$1"; }

sleep 2; shot 01_splash
sleep 8; point 900 760; shot 02_main_menu
clk 512 328 2.5; shot 03_settings; clk 602 520 2
clk 512 380 2.5; shot 04_profiles; clk 602 494 2
clk 512 432 2.5; shot 05_records; clk 512 568 2
clk 512 484 2.5; shot 06_help_1; clk 752 594 1.5; shot 07_help_2; clk 752 594 1.5; shot 08_help_3; clk 512 594 2
clk 512 536 3; shot 09_achievements; clk 512 574 3
clk 512 588 2.5; shot 10_history_1; clk 512 400 1.5; shot 11_history_2; clk 512 400 1.5; shot 12_history_3; clk 512 400 3
point 900 760; shot 13_free_play_closed
clk 512 172 2.5; shot 14_time_offer; clk 422 444 8
point 600 560; shot 15_garden_map_first_visit
point 270 340 1; shot 16_garden_map_orchard_hovered
clk 270 340 3; shot 17_keeper_dialogue
clk 512 600 2.5; clk 512 600 2.5; clk 512 600 3
shot 18_help_before_game; clk 512 456 2.5
point 600 560; shot 19_orchard_round_one
for p in "120 180" "260 150" "380 470" "418 478" "560 440"; do clk $p 1.2; done
sleep 1; shot 20_halfway_promt; clk 512 444 2
for p in "690 150" "820 470"; do clk $p 1.2; done
shot 21_orchard_one_left
clk 860 500 2.5; shot 22_award_first_find; clk 512 456 7
shot 23_level_end; clk 512 640 4
point 600 560; shot 24_garden_map_second_round
point 270 340 1; shot 25_orchard_round_two_hovered
clk 270 340 3; shot 26_help_round_two; clk 512 456 2.5; point 600 560; shot 27_orchard_round_two
clk 68 76 3; point 150 200 1; shot 28_shop; clk 940 720 2.5
clk 68 28 3; shot 29_collection; clk 652 554 3
press Escape 2; shot 30_exit_dialog; press Escape 2; shot 31_exit_dialog_closed_by_escape
clk 860 730 4; point 900 760; shot 32_main_menu_free_play_open
clk 512 224 6; point 600 560; shot 33_free_play_map
point 212 370 1; shot 34_free_play_map_garden_hovered
