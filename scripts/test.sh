#!/usr/bin/env bash
# Sets up, builds and runs every test headless (SDL's dummy video and audio drivers).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DEEPHAUL_BUILD_DIR:-$here/build}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
bash "$here/scripts/setup.sh"
ctest --test-dir "$build_dir" --output-on-failure -j"$(bash "$here/scripts/jobs.sh")" --timeout 300
