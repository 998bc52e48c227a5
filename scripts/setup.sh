#!/usr/bin/env bash
# Installs the Debian packages Deep Haul needs (only those missing), then configures and builds.
# Idempotent. Runs as root directly, or as a user through sudo; without either it names the missing
# packages and the command that installs them, and exits 1.
#   scripts/setup.sh            install, configure and build into ./build
#   scripts/setup.sh --deps     install the packages only
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DEEPHAUL_BUILD_DIR:-$here/build}"

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libsodium-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core librsvg2-bin sox libsox-fmt-all
  abcmidi fluidsynth fluid-soundfont-gm libebur128-dev libvorbis-dev
  xvfb xauth appstream
  clang libclang-rt-14-dev libfast-float-dev
  clang-tidy clang-format
)

# shellcheck source=scripts/packages.sh
source "$here/scripts/packages.sh"
install_packages setup "${packages[@]}"

[ "${1:-}" = "--deps" ] && exit 0

# shellcheck disable=SC2086  # extra cmake arguments are words on purpose
cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" ${DEEPHAUL_CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(bash "$here/scripts/jobs.sh")"
