#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (into build-fuzz/) and runs them, each from its seed corpus
# in tests/fuzz/corpus/<target>/ (what a run finds is kept in build-fuzz/corpus/<target>/).
#   tests/fuzz/run.sh                     every target for 2000 runs (what CI does)
#   tests/fuzz/run.sh --runs 100000       every target for that many runs
#   tests/fuzz/run.sh --seconds 600       every target for ten minutes, all at once on their own cores
#   tests/fuzz/run.sh --seconds 60 settings player_file     only those targets
# A crash stops that target, prints the input's file (crash-*, in the current folder) and makes the
# script exit 1. Each target's line at the end gives its executions.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${DEEPHAUL_FUZZ_BUILD_DIR:-$here/build-fuzz}"
limit=(-runs=2000)
parallel=0
targets=()
while (($#)); do
  case "$1" in
    --runs) limit=(-runs="$2"); shift 2 ;;
    --seconds) limit=(-max_total_time="$2"); parallel=1; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if ((${#targets[@]} == 0)); then
  for f in "$here"/tests/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEEPHAUL_FUZZ=ON \
  -DDEEPHAUL_TESTS=OFF -DDEEPHAUL_BENCH=OFF -DDEEPHAUL_WERROR=ON >/dev/null
cmake --build "$build" -j"$(bash "$here/scripts/jobs.sh")" --target $(printf 'fuzz_%s ' "${targets[@]}")

# Leaks are checked by the sanitizer build of the tests; here they would stop every short run.
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
logs="$build/logs"
mkdir -p "$logs"
# Each target's scratch data folder lies under one of this run's own (memory-backed where there is
# one), removed at the end whatever happened, a crashed target's included.
shm=/tmp
[[ -d /dev/shm && -w /dev/shm ]] && shm=/dev/shm
scratch="$(mktemp -d "$shm/deephaul-fuzz-run.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
run_one() {
  local t="$1"
  mkdir -p "$build/corpus/$t"
  TMPDIR="$scratch" "$build/tests/fuzz/fuzz_$t" "${limit[@]}" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$build/corpus/$t" "$here/tests/fuzz/corpus/$t" >"$logs/$t.log" 2>&1
}
status=0
pids=()
for t in "${targets[@]}"; do
  if ((parallel)); then
    run_one "$t" & pids+=($!)
  else
    run_one "$t" || status=1
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
for t in "${targets[@]}"; do
  execs="$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$t.log" | grep -o '[0-9]*$' || true)"
  if grep -q -E 'ERROR: (libFuzzer|AddressSanitizer|UndefinedBehaviorSanitizer)|fuzz invariant broken|runtime error' "$logs/$t.log"; then
    echo "fuzz $t: FAILED after ${execs:-?} executions (log: $logs/$t.log)"
    grep -E 'ERROR|invariant|runtime error|Test unit written' "$logs/$t.log" | head -5
    status=1
  else
    echo "fuzz $t: ${execs:-?} executions, no fault"
  fi
done
exit "$status"
