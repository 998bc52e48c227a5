#!/usr/bin/env bash
# scripts/jobs.sh, the one job count of every script: DEEPHAUL_JOBS when set, else the cores; capped
# for CI with --ci; a count that is not a whole number from 1 refused.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs() { bash "$here/scripts/jobs.sh" "$@" 2>/dev/null; }
fail() { echo "FAIL: $1"; exit 1; }
cores="$(nproc)"
[ "$(env -u DEEPHAUL_JOBS bash "$here/scripts/jobs.sh")" = "$cores" ] || fail "the default is not the cores ($cores)"
[ "$(DEEPHAUL_JOBS=3 jobs)" = 3 ] || fail "DEEPHAUL_JOBS=3 not taken"
[ "$(DEEPHAUL_JOBS=40 DEEPHAUL_CI_JOBS=6 jobs --ci)" = 6 ] || fail "CI is not capped at DEEPHAUL_CI_JOBS"
[ "$(DEEPHAUL_JOBS=2 DEEPHAUL_CI_JOBS=6 jobs --ci)" = 2 ] || fail "a count under the cap is not kept"
for bad in 0 -1 x 2x; do
  DEEPHAUL_JOBS="$bad" jobs >/dev/null && fail "DEEPHAUL_JOBS=\"$bad\" accepted"
done
# Every script that builds or tests takes its count from there, none from nproc itself.
for s in scripts/setup.sh scripts/test.sh tests/fuzz/run.sh .ci/run; do
  grep -q "scripts/jobs.sh" "$here/$s" || fail "$s does not use scripts/jobs.sh"
  grep -q 'nproc' "$here/$s" && fail "$s counts the cores itself"
done
echo "jobs: one setting, the cores by default, capped for CI"
