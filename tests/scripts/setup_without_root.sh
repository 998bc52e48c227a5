#!/usr/bin/env bash
# scripts/setup.sh run by a plain user without sudo, with one package missing: it must name the
# package and the command that installs it, and exit 1 (not fail on a missing sudo).
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
shims="$(mktemp -d)"
trap 'rm -rf "$shims"' EXIT
# Only these commands exist for the script: no sudo anywhere on its PATH.
for tool in bash dirname grep; do ln -s "$(command -v "$tool")" "$shims/$tool"; done
printf '#!%s\necho 1000\n' "$(command -v bash)" > "$shims/id"
# Every package is installed but sox.
printf '#!%s\n[ "${@: -1}" = sox ] || printf "install ok installed"\n' "$(command -v bash)" > "$shims/dpkg-query"
chmod +x "$shims/id" "$shims/dpkg-query"

out="$(PATH="$shims" bash "$here/scripts/setup.sh" --deps 2>&1)"
code=$?
fail() { echo "FAIL: $1"; echo "--- output:"; echo "$out"; exit 1; }
[ "$code" -eq 1 ] || fail "exit code $code, wanted 1"
grep -q "missing: sox" <<<"$out" || fail "the missing package is not named"
grep -q "apt-get install -y --no-install-recommends sox" <<<"$out" || fail "no install command given"
grep -q "command not found" <<<"$out" && fail "a command was not found"
echo "setup without root or sudo: names the missing package and the command"
