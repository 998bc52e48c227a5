#!/usr/bin/env bash
# Builds Deep Haul for the browser (WebAssembly) into build-web/, with Debian's emscripten.
#   scripts/web.sh                    install what is missing, build the libraries (once), build the game
#   scripts/web.sh --deps             only the libraries
#   scripts/web.sh --serve [--port N] serve build-web/ on 127.0.0.1 (port 8000 unless told)
#
# The libraries (SDL2, SDL2_image, SDL2_ttf with FreeType, SDL2_mixer, Box2D, libsodium) are built from
# Debian 12's own source packages, at the versions the desktop build links, fetched by `apt-get source`
# through a sources list of this script's own: the machine's apt configuration is never changed (and
# our own patches for the browser, web/patches/PACKAGE/*.patch, applied on top of Debian's). Each
# is installed into a cache folder of its own outside the checkout, named by package and version
# (DEEPHAUL_WEB_CACHE, default ${XDG_CACHE_HOME:-~/.cache}/deephaul-web), so a second run builds only
# the game. Nothing is downloaded but Debian's source packages; emscripten's ports are not used.
# Only what the game uses is switched on: PNG through SDL_image's built-in decoder, OGG through
# SDL_mixer's built-in decoder, FreeType without HarfBuzz.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DEEPHAUL_WEB_BUILD_DIR:-$here/build-web}"
cache="${DEEPHAUL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/deephaul-web}"
jobs="${DEEPHAUL_JOBS:-$(nproc)}"

mode=build port=8000
while (($#)); do
  case "$1" in
    --serve) mode=serve ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --port=*) port="${1#--port=}" ;;
    --deps) mode=deps ;;
    -h|--help) sed -n '2,5p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
[[ "$port" =~ ^[0-9]+$ ]] && ((port > 0 && port < 65536)) || { echo "web: --port takes 1 to 65535" >&2; exit 2; }

if [ "$mode" = serve ]; then
  [ -f "$build_dir/index.html" ] || { echo "web: nothing built in $build_dir yet: run scripts/web.sh first" >&2; exit 1; }
  echo "web: serving $build_dir at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build_dir"
fi

# ---- Debian packages: the toolchain, the tools that fetch and prepare sources, the asset tools, the
# headers that need no building, and what the browser test runs.
packages=(
  emscripten dpkg-dev patch autoconf automake libtool cmake pkg-config
  librsvg2-bin sox libsox-fmt-all fonts-dejavu-core
  abcmidi fluidsynth fluid-soundfont-gm libebur128-dev libvorbis-dev g++
  nlohmann-json3-dev libfast-float-dev
  chromium python3-websocket
)
# shellcheck source=scripts/packages.sh
source "$here/scripts/packages.sh"
install_packages web "${packages[@]}"

# emcc -O2 runs its JavaScript optimiser under Node.js, which needs Debian's acorn from here.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcc_version="$(emcc -dumpversion)"

mkdir -p "$cache"
log() { echo "web: $*"; }
started=$SECONDS

# ---- apt, on a sources list and package lists of our own (deb-src of the machine's own sources).
aptdir="$cache/apt"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$aptdir/sources"
          -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache")
# As root, apt would hand downloads to its _apt user, who cannot write into a home folder.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
apt_prepare() {  # once a run (the marker is named by this run's process, which subshells share)
  [ -f "$aptdir/.read-by-$$" ] && return
  mkdir -p "$aptdir/sources" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
  local found=0 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$aptdir/sources/$(basename "$f")"
    found=1
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$aptdir/sources/machine.list"
    [ -s "$aptdir/sources/machine.list" ] && found=1
  fi
  ((found)) || { echo "web: no apt sources on this machine to take deb-src entries from" >&2; exit 1; }
  log "reading Debian's source package lists (into $aptdir)"
  apt-get "${apt_opts[@]}" -q update >/dev/null
  rm -f "$aptdir"/.read-by-*
  touch "$aptdir/.read-by-$$"
}

# The version the desktop build links: the source version of the installed -dev package, or
# (without one) the newest source version apt knows of.
source_version() { # source-package dev-package
  local v
  v="$(dpkg-query -W -f='${source:Version}' "$2" 2>/dev/null || true)"
  if [ -z "$v" ]; then
    apt_prepare
    v="$(apt-cache "${apt_opts[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1)"
  fi
  [ -n "$v" ] || { echo "web: no version of $1 found" >&2; exit 1; }
  echo "$v"
}

# Unpacks source package $1 at version $2 into $3 (Debian's patches applied).
fetch_source() {
  local pkg=$1 ver=$2 dest=$3 dl="$cache/sources"
  local dsc="$dl/${pkg}_${ver#*:}.dsc"
  mkdir -p "$dl"
  if [ ! -f "$dsc" ]; then
    apt_prepare
    log "fetching the source of $pkg $ver"
    (cd "$dl" && apt-get "${apt_opts[@]}" -q source --download-only "$pkg=$ver" >/dev/null)
  fi
  rm -rf "$dest"; mkdir -p "$(dirname "$dest")"
  dpkg-source --no-check -x "$dsc" "$dest" >/dev/null
}

prefixes=()   # every library's install folder, for the libraries built after it and for the game
# A patch of ours changes its library's own folder only: it leaves the headers alone, so what is
# built against that library need not be built again (nor built again when another checkout, without
# the patch, shares the cache).
stamp_of() { echo "built with emcc $emcc_version against: ${prefixes[*]%%+deephaul-*}"; }

# Builds one library unless its folder is complete for these versions: $1 source package,
# $2 the desktop -dev package, $3 cmake or autotools, then configure options.
build_library() {
  local pkg=$1 dev=$2 kind=$3; shift 3
  local ver; ver="$(source_version "$pkg" "$dev")"
  local key="$pkg-${ver#*:}" prefix
  # Patches of ours for the browser (web/patches/PACKAGE/*.patch) name the build too, so a changed
  # one builds the library again.
  local patches=() p
  for p in "$here/web/patches/$pkg"/*.patch; do [ -f "$p" ] && patches+=("$p"); done
  ((${#patches[@]})) && key+="+deephaul-$(cat "${patches[@]}" | sha1sum | cut -c1-8)"
  prefix="$cache/$key"
  local want; want="$(stamp_of)"
  if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$want" ]; then
    prefixes+=("$prefix"); return
  fi
  local t0=$SECONDS work="$cache/work/$key"
  log "building $key for WebAssembly"
  rm -rf "$prefix"
  fetch_source "$pkg" "$ver" "$work/src"
  for p in "${patches[@]}"; do
    patch -d "$work/src" -p1 --forward --silent <"$p" || { echo "web: $p does not apply to $pkg $ver" >&2; exit 1; }
  done
  local joined; joined="$(IFS=';'; echo "${prefixes[*]:-}")"
  if [ "$kind" = cmake ]; then
    emcmake cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
      -DCMAKE_PREFIX_PATH="$joined" -DCMAKE_FIND_ROOT_PATH="$joined" "$@" >"$work/configure.log" 2>&1 \
      || { tail -30 "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" >>"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; exit 1; }
  else
    (cd "$work/src" && ./autogen.sh -s && emconfigure ./configure --prefix="$prefix" "$@" \
        && emmake make -j"$jobs" && emmake make install) >"$work/build.log" 2>&1 \
      || { tail -30 "$work/build.log" >&2; exit 1; }
  fi
  rm -rf "$work"
  want="$(stamp_of)"   # the same list as above: this library is not in it yet
  echo "$want" >"$prefix/.built"
  prefixes+=("$prefix")
  log "built $key in $((SECONDS - t0)) s"
}

# Header-only libraries: the installed Debian headers, copied beside the built ones so that the
# browser build never looks into the machine's own /usr/include.
copy_headers() { # dev-package
  local ver; ver="$(dpkg-query -W -f='${Version}' "$1")"
  local prefix="$cache/$1-${ver#*:}"
  if [ ! -f "$prefix/.built" ]; then
    rm -rf "$prefix"; mkdir -p "$prefix"
    dpkg-query -L "$1" | while read -r f; do
      case "$f" in /usr/include/*|/usr/share/cmake/*|/usr/lib/cmake/*) ;; *) continue ;; esac
      [ -f "$f" ] || continue
      mkdir -p "$prefix/$(dirname "${f#/usr/}")"
      cp "$f" "$prefix/${f#/usr/}"
    done
    echo "headers of $1 $ver" >"$prefix/.built"
  fi
  prefixes+=("$prefix")
}

build_dependencies() {
  copy_headers nlohmann-json3-dev
  copy_headers libfast-float-dev
  build_library libsdl2 libsdl2-dev cmake -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_library freetype libfreetype-dev cmake -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
  build_library libsdl2-ttf libsdl2-ttf-dev cmake -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_SAMPLES=OFF
  local off=() f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
  build_library libsdl2-image libsdl2-image-dev cmake -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF "${off[@]}"
  off=()
  for f in CMD FLAC MOD MIDI MP3 OPUS WAVE SAMPLES; do off+=("-DSDL2MIXER_$f=OFF"); done
  build_library libsdl2-mixer libsdl2-mixer-dev cmake -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF "${off[@]}"
  build_library box2d libbox2d-dev cmake -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  build_library libsodium libsodium-dev autotools --host=wasm32-unknown-emscripten --disable-asm \
    --without-pthreads --disable-shared --enable-static --disable-ssp
  log "libraries ready in $((SECONDS - started)) s (cache $cache)"
}

build_dependencies
[ "$mode" = deps ] && exit 0

# ---- the game, into build-web/: the page, its shell, the script, the module and the data pack.
t0=$SECONDS
joined="$(IFS=';'; echo "${prefixes[*]}")"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The music is levelled at build time by our loudness tool, which must run on this machine: it is built
# for it here, beside the browser build.
loudness="$build_dir/host/deephaul_loudness"
if [ ! -x "$loudness" ] || [ -n "$(find "$here/tools/loudness" -newer "$loudness" -name '*.cpp' -o -newer "$loudness" -name '*.h')" ]; then
  mkdir -p "$build_dir/host"
  # shellcheck disable=SC2046  # pkg-config's words on purpose
  c++ -std=c++20 -O2 -I"$here/tools/loudness" "$here/tools/loudness/loudness.cpp" "$here/tools/loudness/main.cpp" \
    $(pkg-config --cflags --libs libebur128 vorbisfile) -o "$loudness"
fi
# CMake keeps the library paths it found: libraries in other folders (a new version, a patch of ours,
# another cache) must be looked for afresh.
if [ "$(cat "$build_dir/.library-folders" 2>/dev/null)" != "$joined" ]; then
  rm -f "$build_dir/CMakeCache.txt"
fi
# shellcheck disable=SC2086  # extra cmake arguments are words on purpose
emcmake cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCMAKE_PREFIX_PATH="$joined" -DCMAKE_FIND_ROOT_PATH="$joined" -DDEEPHAUL_LOUDNESS_TOOL="$loudness" \
  ${DEEPHAUL_CMAKE_ARGS:-} >/dev/null
echo "$joined" >"$build_dir/.library-folders"
cmake --build "$build_dir" -j"$jobs" --target deephaul
log "game built in $((SECONDS - t0)) s"

# What a browser fetches, plain and gzip-compressed.
total=0 total_gz=0
for f in index.html shell.js deephaul.js deephaul.wasm deephaul.data; do
  plain=$(stat -c %s "$build_dir/$f")
  gz=$(gzip -9 -c "$build_dir/$f" | wc -c)
  total=$((total + plain)) total_gz=$((total_gz + gz))
  printf 'web:   %-14s %9d bytes, %9d gzip\n' "$f" "$plain" "$gz"
done
printf 'web:   %-14s %9d bytes, %9d gzip\n' "in all" "$total" "$total_gz"
log "done in $((SECONDS - started)) s: scripts/web.sh --serve, then open the address it prints"
