#!/usr/bin/env bash
# A windowed run of a sanitized build in a virtual display (xvfb-run): AddressSanitizer and its leak
# check must find nothing. The display libraries' own leaks are suppressed by tests/lsan.supp; Mesa's
# software GL driver is kept loaded to the end (preloaded), since a driver unloaded at exit leaves
# leaks in no known module, which no suppression can name.
#   tests/scripts/sanitized_window.sh BINARY [TICKS]    exit 0 clean, 77 no virtual display, else a fault
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bin="$1"
ticks="${2:-60}"
command -v xvfb-run >/dev/null 2>&1 || { echo "sanitized window: skipped, no xvfb-run"; exit 77; }
# A shared sanitizer runtime must come first among preloaded libraries.
preload="$(ldd "$bin" | awk '/libasan\.so|libclang_rt\.asan/ { print $3; exit }')"
for driver in /usr/lib/*/dri/swrast_dri.so; do
  [ -e "$driver" ] && preload="${preload:+$preload }$driver"
done
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=dummy DEEPHAUL_DATA_DIR="$data" xvfb-run -a env \
  ASAN_OPTIONS="detect_leaks=1:halt_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" LD_PRELOAD="$preload" \
  "$bin" --windowed --ticks "$ticks"
