#!/usr/bin/env bash
# A game refused by the data folder's lock (another game keeps its progress there) shows a
# message window until the player closes it; an ending signal (kill, Ctrl-C) closes the window
# and ends that game at once, with the signal's exit status, and nothing stays behind. The
# window speaks the language the player chose (German here), read from the store in use; its
# title is that language's text as shown, without the string table's break marks (Japanese).
# Usage: lock_refusal_signals.sh GAME ASSETS WINDOW_NAMED   (run under an X server, e.g. xvfb-run)
set -uo pipefail
game=$1 assets=$2 window_named=$3
work=$(mktemp -d)
holder=
cleanup() {
  [ -n "$holder" ] && kill -KILL "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The media libraries of a real window keep a few allocations to the end; not what this checks.
export ASAN_OPTIONS=detect_leaks=0
failures=0
fail() {
  echo "FAIL $1: $2" >&2
  failures=$((failures + 1))
}
common=(--scene PlayScene --assets "$assets" --server http://127.0.0.1:9/live)

# await_window TITLE PID: prints the id of a window titled TITLE; nothing once PID has ended or
# after 60 s.
await_window() {
  local found
  for _ in $(seq 600); do
    found=$("$window_named" "$1") && { echo "$found"; return 0; }
    kill -0 "$2" 2>/dev/null || return 0
    sleep 0.1
  done
}

# The first game reads its script from a pipe and so keeps the folder until it is told to quit.
# hold_folder DIR LANG: a game in LANG keeps DIR (its pipe on descriptor 3).
hold_folder() {
  local name
  name=$(basename "$1")
  mkfifo "$work/$name.script"
  "$game" --headless "${common[@]}" --data-dir "$1" --lang "$2" --script "$work/$name.script" >"$work/$name.out" 2>"$work/$name.err" &
  holder=$!
  exec 3>"$work/$name.script"
  echo "prefs IsFirstPlay" >&3
  for _ in $(seq 600); do
    [ -s "$work/$name.out" ] && break
    sleep 0.1
  done
  [ -s "$work/$name.out" ] || { echo "FAIL the game holding $1 did not start" >&2; cat "$work/$name.err" >&2; exit 1; }
}
hold_folder "$work/data" de

for signal in TERM INT HUP; do
  "$game" "${common[@]}" --data-dir "$work/data" 2>"$work/second-$signal.err" &
  pid=$!
  window=$(await_window 'Glyphora läuft bereits' "$pid")
  if [ -z "$window" ]; then
    fail "$signal" "no message window; the refused game's log:"
    cat "$work/second-$signal.err" >&2
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    continue
  fi
  kill "-$signal" "$pid"
  if ! timeout 5 tail --pid="$pid" -f /dev/null; then
    fail "$signal" "the refused game still runs 5 s after the signal"
    kill -KILL "$pid"
  fi
  status=0
  wait "$pid" || status=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || fail "$signal" "exit status $status, not $expected"
  grep -q "already running with the data folder" "$work/second-$signal.err" || fail "$signal" "no log line of the refusal"
  for _ in $(seq 20); do
    "$window_named" 'Glyphora läuft bereits' >/dev/null || break
    sleep 0.1
  done
  "$window_named" 'Glyphora läuft bereits' >/dev/null && fail "$signal" "the message window stays open"
done

release_holder() {
  echo quit >&3
  exec 3>&-
  local status=0
  timeout 60 tail --pid="$holder" -f /dev/null
  wait "$holder" || status=$?
  holder=
  [ "$status" -eq 0 ] || fail holder "the $1 game holding its folder ended with $status"
}
release_holder German

# A Japanese title marks its phrase boundaries in the string table; the window's title does not
# show the marks.
hold_folder "$work/data-ja" ja
"$game" "${common[@]}" --data-dir "$work/data-ja" 2>"$work/second-ja.err" &
pid=$!
window=$(await_window 'ゲームはすでに起動しています' "$pid")
[ -n "$window" ] || fail ja "no message window titled ゲームはすでに起動しています (without break marks)"
kill -TERM "$pid" 2>/dev/null
timeout 5 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null
wait "$pid"
release_holder Japanese
[ "$failures" -eq 0 ] && echo "every signal closed the refused game's message window"
exit $((failures > 0))
