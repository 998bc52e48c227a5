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
    for screen in sign_in menu days shop achievements settings keys rules pause; do
      DEEPHAUL_DATA_DIR="$data" "$binary" --headless --ticks 30 --size "$size" --screen "$screen" \
        --screenshot "$out/${screen}_${lang}_${size}.png"
    done
  done
  rm -rf "$data"
done
echo "pictures in $out"
