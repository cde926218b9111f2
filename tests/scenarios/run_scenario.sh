#!/usr/bin/env bash
# Runs a scenario script through the game (headless) and compares its output with the expected
# JSON lines, in order.
# Usage: run_scenario.sh GAME SCRIPT EXPECTED [--plant FILE.sql] [--query FILE.sql] [game options...]
# With --plant, the SQL file is applied to a fresh preference store (prefs.sqlite) first, so a
# scenario can start from stored values a player could have. With --query, the SQL file is run
# on the store after the game has ended and its rows follow the game's output: what the game
# left stored.
set -euo pipefail
game=$1 script=$2 expected=$3
shift 3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
query=
while [ $# -gt 0 ]; do
  case $1 in
    --plant)
      # The store's own table: type 0 is an int (int_value), 1 a text (text_value).
      sqlite3 "$data/prefs.sqlite" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, text_value TEXT);"
      sqlite3 -bail "$data/prefs.sqlite" < "$2"
      shift 2 ;;
    --query) query=$2; shift 2 ;;
    *) break ;;
  esac
done
actual=$("$game" --headless --data-dir "$data" --seed 7 --date 2026-06-15 --script "$script" "$@")
if [ -n "$query" ]; then actual+=$'\n'$(sqlite3 -bail "$data/prefs.sqlite" < "$query"); fi
if ! diff <(printf '%s\n' "$actual") "$expected"; then
  echo "scenario $script: output differs from $expected (< actual, > expected)" >&2
  exit 1
fi
