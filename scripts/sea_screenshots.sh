#!/usr/bin/env bash
# Takes the README's pictures of the sea, headless at 1280x720, into docs/sea/ (or OUT_DIR):
#   scripts/sea_screenshots.sh [BUILD_DIR] [OUT_DIR] [PACKAGING_DIR]
# Each is a scripted run of the game (see the README's section on scripted runs): the endless day at
# the surface near the boat, beneath the water far out, and a chase by the sharks.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build}"
out="${2:-docs/sea}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
packaging="${3:-packaging/screenshots}"
mkdir -p "$packaging"
packaging="$(cd "$packaging" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# shot DAY SCRIPT: runs SCRIPT (SHOT stands for the output folder) on day DAY.
shot() {
  rm -rf "$work/data" && mkdir -p "$work/data"
  printf '%s\n' "${2//SHOT/$out}" > "$work/script.txt"
  DEEPHAUL_DATA_DIR="$work/data" "$build/deephaul" --headless --day "$1" --seed 7 --script "$work/script.txt"
}

# Day 9 at the surface a little way from the boat: clouds and their shadows, wave crests, the bright
# water over the sand.
shot 9 "0 set profile.rules 1
0 set game_first_start false
0 set debag_dont_kill true
20 press ui_down
210 release ui_down
211 click GUI/but_panel/diving
1000 screenshot SHOT/surface_day9.png
1001 quit"

# Day 9 under water some 2000 px out: the deep colour, shafts of light and drifting motes.
shot 9 "0 set profile.rules 1
0 set game_first_start false
0 set debag_dont_kill true
20 press ui_down
400 set profile.oxy 100
500 press ui_right
530 release ui_right
700 set profile.oxy 100
940 release ui_down
950 screenshot SHOT/under_water_day9.png
951 quit"

# Day 9 under water a little way out, bleeding beside a wreck: the sharks chase the diver, and the
# air is kept up so that the chase goes on.
shot 9 "0 set profile.rules 1
0 set game_first_start false
0 set debag_dont_kill true
20 press ui_down
300 set profile.oxy 100
600 set profile.oxy 100
900 set profile.oxy 100
960 screenshot SHOT/shark_chase.png
961 quit"

# The store's screenshot (the AppStream metadata's, into PACKAGING_DIR): day 9 at the surface, a shark
# passing beneath, every readout of the HUD shown.
shot 9 "$(printf '%s\n' '0 set profile.rules 1' '0 set game_first_start false' '0 set debag_dont_kill true' \
  '20 press ui_down' '210 release ui_down' '211 click GUI/but_panel/diving' '400 press ui_left' \
  '700 release ui_left' '2270 set profile.heath 100' '2270 set profile.bleeding 0' \
  "2280 screenshot $packaging/dive.png" '2281 quit')"

echo "pictures in $out and $packaging"
