#!/usr/bin/env bash
# The number of build and test jobs, the one setting every script uses: DEEPHAUL_JOBS when it is set
# (a whole number from 1), else the number of cores; with --ci at most DEEPHAUL_CI_JOBS (default 6),
# since CI machines are shared.
#   scripts/jobs.sh         prints the number
#   scripts/jobs.sh --ci    the same, capped for CI
set -euo pipefail
cores="$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)"
jobs="${DEEPHAUL_JOBS:-$cores}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "jobs: DEEPHAUL_JOBS must be a whole number from 1, not \"$jobs\"" >&2
  exit 2
fi
if [ "${1:-}" = "--ci" ]; then
  cap="${DEEPHAUL_CI_JOBS:-6}"
  if ((jobs > cap)); then jobs="$cap"; fi
fi
echo "$jobs"
