#!/usr/bin/env bash
# The style checks: clang-tidy over src/ with the checks of .clang-tidy (any finding fails), then
# clang-format over src/, tests/, bench/ and tools/ (any file that .clang-format would change fails).
# clang-tidy reads the compile commands of a configured build: DEEPHAUL_BUILD_DIR (default ./build),
# configured here if it has none yet. DEEPHAUL_LINT_FORMAT=0 leaves out the format check (it says so).
#   scripts/lint.sh                       both checks
#   DEEPHAUL_LINT_FORMAT=0 scripts/lint.sh  clang-tidy only
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DEEPHAUL_BUILD_DIR:-$here/build}"
jobs="${DEEPHAUL_JOBS:-$(nproc)}"
cd "$here"

tidy=run-clang-tidy-14
format=clang-format-14
for tool in "$tidy" "$format"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "lint: $tool is missing (Debian packages clang-tidy and clang-format; scripts/setup.sh --deps)" >&2
    exit 1
  fi
done

failed=0

if [ ! -f "$build_dir/compile_commands.json" ]; then
  cmake -S "$here" -B "$build_dir" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
echo "lint: clang-tidy over src/ ($jobs jobs)"
# Only the game's own sources: the path is anchored, so no other folder named src/ is taken in.
# The compile commands may be GCC's: clang passes over GCC's own warning options rather than stop at them.
if ! "$tidy" -p "$build_dir" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option "^$here/src/" >"$build_dir/clang-tidy.log" 2>&1; then
  # The findings, without run-clang-tidy's colours, the commands it echoes and the counts of warnings
  # kept out (those of system headers).
  sed 's/\x1b\[[0-9;]*m//g' "$build_dir/clang-tidy.log" |
    grep -v -E '^clang-tidy-14 |^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' >&2 || true
  echo "lint: clang-tidy found the faults above (full log: $build_dir/clang-tidy.log)" >&2
  failed=1
else
  echo "lint: clang-tidy clean"
fi

if [ "${DEEPHAUL_LINT_FORMAT:-1}" = "0" ]; then
  echo "lint: format check SKIPPED (DEEPHAUL_LINT_FORMAT=0); unset it to check src/ tests/ bench/ tools/"
else
  mapfile -t files < <(find src tests bench tools -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
  echo "lint: clang-format over ${#files[@]} files"
  if ! "$format" --dry-run --Werror "${files[@]}"; then
    echo "lint: these files are not formatted as .clang-format says: run $format -i on them" >&2
    failed=1
  else
    echo "lint: formatting clean"
  fi
fi

exit "$failed"
