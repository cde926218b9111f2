#!/usr/bin/env bash
# Runs a scenario script through the game (headless) and compares its output with the expected
# JSON lines, in order. Usage: run_scenario.sh GAME SCRIPT EXPECTED [game options...]
set -euo pipefail
game=$1 script=$2 expected=$3
shift 3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
actual=$("$game" --headless --data-dir "$data" --seed 7 --date 2026-06-15 --script "$script" "$@")
if ! diff <(printf '%s\n' "$actual") "$expected"; then
  echo "scenario $script: output differs from $expected (< actual, > expected)" >&2
  exit 1
fi
