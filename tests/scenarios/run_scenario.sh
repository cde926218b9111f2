#!/usr/bin/env bash
# Runs a scenario script through the game (headless) and compares its output with the expected
# JSON lines, in order. Usage: run_scenario.sh GAME SCRIPT EXPECTED [--plant FILE.sql] [game options...]
# With --plant, the SQL file is applied to a fresh preference store (prefs.sqlite) first, so a
# scenario can start from stored values a player could have.
set -euo pipefail
game=$1 script=$2 expected=$3
shift 3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
if [ "${1:-}" = "--plant" ]; then
  # The store's own table: type 0 is an int (int_value), 1 a text (text_value).
  sqlite3 "$data/prefs.sqlite" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, text_value TEXT);"
  sqlite3 -bail "$data/prefs.sqlite" < "$2"
  shift 2
fi
actual=$("$game" --headless --data-dir "$data" --seed 7 --date 2026-06-15 --script "$script" "$@")
if ! diff <(printf '%s\n' "$actual") "$expected"; then
  echo "scenario $script: output differs from $expected (< actual, > expected)" >&2
  exit 1
fi
