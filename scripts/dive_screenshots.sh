#!/usr/bin/env bash
# Takes the README's screenshots of the dive screen, headless, at 1280x720 and at 640x360:
#   scripts/dive_screenshots.sh [BUILD_DIR] [OUT_DIR]
# Each shot is a scripted run of the game (see the README's section on scripted runs).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build}"
out="${2:-docs}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# shot NAME DAY SCRIPT: runs SCRIPT (which writes SHOT.png) at both sizes into OUT_DIR/dive_NAME*.png.
shot() {
  local name="$1" day="$2" body="$3"
  for size in "1280 720" "640 360"; do
    local w="${size% *}" suffix=""
    [ "$w" = 640 ] && suffix="_small"
    rm -rf "$work/data" && mkdir -p "$work/data"
    printf '0 screen %s\n%s\n' "$size" "${body//SHOT/$out/dive_$name$suffix}" > "$work/script.txt"
    DEEPHAUL_DATA_DIR="$work/data" "$build/deephaul" --headless --day "$day" --seed 7 --script "$work/script.txt"
  done
}

# The intro: the boat sails in while the skipper speaks.
shot intro 1 "0 set profile.rules 1
780 screenshot SHOT.png"

# The rules panel of a first dive.
shot rules 0 "0 set game_first_start false
40 screenshot SHOT.png"

# Play under water with the whole HUD: a bleeding diver away from the boat, sharks about, coins carried.
shot play 6 "0 set profile.rules 1
0 set profile.day 6
0 set profile.anchor 2
0 set profile.network 3
0 set game_first_start false
20 press ui_down
240 release ui_down
250 set profile.selfscore 23
250 set profile.heath 64
250 set profile.bleeding 1
250 set profile.oxy 38
250 set shark_indication 2
300 screenshot SHOT.png"

# Play at the surface, the dive button resting after the diver came up.
shot surface 3 "0 set profile.rules 1
0 set game_first_start false
20 press ui_right
200 release ui_right
210 click GUI/but_panel/diving
230 set profile.selfscore 6
330 screenshot SHOT.png"

# The outro: the target handed over under the boat, the boat sails off with the closing lines.
shot outro 2 "0 set profile.rules 1
0 set game_first_start false
20 press ui_down
140 release ui_down
150 set profile.selfscore 150
160 press ui_up
400 release ui_up
700 screenshot SHOT.png"

# The result screen after a won day, the furthest reached, so the next one opens.
shot result 2 "0 set profile.rules 1
0 set profile.day 2
0 set game_first_start false
20 press ui_down
140 release ui_down
150 set profile.selfscore 150
160 press ui_up
400 release ui_up
600 click GUI/skip
640 screenshot SHOT.png"

echo "screenshots in $out"
