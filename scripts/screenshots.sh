#!/usr/bin/env bash
# Takes the front screens' pictures for the README: every screen in English and German, at 1280x720
# and at 640x360, headless, into docs/front/, the result screen of three dives among them. Run after a
# build (scripts/setup.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${DEEPHAUL_BUILD_DIR:-$here/build}/deephaul"
out="$here/docs/front"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEEPHAUL_SEED=7
for lang in en de; do
  data="$(mktemp -d)"
  # A settings file in the language wanted; every other setting takes its default.
  printf '{"set_locale":"%s"}\n' "$lang" > "$data/settings.dive"
  for size in 1280x720 640x360; do
    for screen in sign_in menu days shop achievements settings keys rules; do
      DEEPHAUL_DATA_DIR="$data" "$binary" --headless --ticks 30 --size "$size" --screen "$screen" \
        --screenshot "$out/${screen}_${lang}_${size}.png"
    done
    # The pause menu over a dive of day 1, its intro skipped.
    printf '0 set profile.rules 1\n10 click GUI/skip\n300 press ui_pause\n301 release ui_pause\n310 screenshot %s\n311 quit\n' \
      "$out/pause_${lang}_${size}.png" > "$data/pause.txt"
    DEEPHAUL_DATA_DIR="$data" "$binary" --headless --size "$size" --day 1 --seed 7 --script "$data/pause.txt"
    # The result screen after a win, a death and an exit, each for a player some days in (a fresh
    # profile each time, so each earns what its dive earns).
    for ending in win dead exit; do
      case "$ending" in
        win) day=2 body='0 set profile.day 2
0 set profile.rec_data ["achiv5","achiv6","achiv2","achiv3"]
0 set profile.all_score 900
0 set profile.rec_win_dive 120
0 set profile.rec_shark_kill 12
20 press ui_down
140 release ui_down
150 set profile.selfscore 150
150 set profile.self_star_fish 3
150 set profile.self_pearl 1
160 press ui_up
400 release ui_up
590 set game_time_s 500.4
600 click GUI/skip
640 screenshot SHOT' ;;
        dead) day=4 body='0 set profile.day 4
0 set profile.rec_data ["achiv5","achiv6","achiv19","achiv20"]
0 set profile.rec_dead_face 10
25 set profile.shipscore 60
25 set profile.ship_star_fish 1
25 set game_time_s 247
30 set profile.oxy 0.5
30 set profile.heath 0.6
100 screenshot SHOT' ;;
        exit) day=3 body='0 set profile.day 3
0 set profile.rec_data ["achiv5","achiv6","achiv19"]
25 set profile.shipscore 40
25 set profile.ship_shell 2
25 set game_time_s 131
30 press ui_cancel
31 release ui_cancel
40 screenshot SHOT' ;;
      esac
      rm -f "$data/player@localhost.diver"
      printf '0 set profile.rules 1\n0 set game_first_start false\n%s\n701 quit\n' \
        "${body//SHOT/$out/result_${ending}_${lang}_${size}.png}" > "$data/result.txt"
      DEEPHAUL_DATA_DIR="$data" "$binary" --headless --size "$size" --day "$day" --seed 7 --script "$data/result.txt"
    done
  done
  rm -rf "$data"
done
echo "pictures in $out"
