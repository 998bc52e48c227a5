#!/usr/bin/env bash
# Takes the front screens' pictures for the README: every screen in English and German, at 1280x720
# and at 640x360, headless, into docs/front/. Run after a build (scripts/setup.sh).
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
  done
  rm -rf "$data"
done
echo "pictures in $out"
