#!/usr/bin/env bash
# Every way the game ends stores the unfinished game ("UndoData", "PrevScoreData") and the
# player record once, before the store closes: a real window closed or signalled, a headless
# script that quits, quits through the dialog or is signalled. Each case plays five moves with
# the arrow keys in a fresh data folder (after closing the first-play tutorial with the back key:
# the keys do not move the board under it), ends the game its way, then reads prefs.sqlite.
# Usage: game_end_stores.sh GAME ASSETS CLOSE_WINDOW   (run under an X server, e.g. xvfb-run)
set -uo pipefail
game=$1 assets=$2 close_window=$3
keys=(Left Up Right Down Left)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The media and sound libraries of a real window keep a few allocations to the end; those are
# not the game's and are not what this checks.
export ASAN_OPTIONS=detect_leaks=0
failures=0

fail() {
  echo "FAIL $1: $2" >&2
  failures=$((failures + 1))
}

# A real window: the back key for the tutorial, five arrow keys, then the ending ($2: close or a
# signal) while the game runs.
run_window() {
  local data=$1 ending=$2
  "$game" --scene PlayScene --assets "$assets" --data-dir "$data" --seed 7 --date 2026-06-15 2>"$data/log" &
  local pid=$!
  local window
  window=$(timeout 30 xdotool search --sync --name '^Glyphora$' | head -1)
  if [ -z "$window" ]; then
    kill -KILL "$pid"
    echo "no window" >>"$data/log"
    return 99
  fi
  sleep 1.5
  xdotool windowfocus --sync "$window"
  # The tutorial opens a moment after the window; the back key closes it once it is there.
  for _ in $(seq 100); do
    grep -q 'the tutorial opens' "$data/log" && break
    sleep 0.1
  done
  sleep 0.6
  xdotool key Escape
  sleep 0.6
  for key in "${keys[@]}"; do
    xdotool key "$key"
    sleep 0.4
  done
  case $ending in
    close) "$close_window" "$window" ;;
    sigterm) kill -TERM "$pid" ;;
    sigint) kill -INT "$pid" ;;
    sighup) kill -HUP "$pid" ;;
    # A second signal right behind the first, while the game stores.
    sigterm-twice) kill -TERM "$pid"; kill -TERM "$pid" ;;
  esac
  local status=0
  timeout 30 tail --pid="$pid" -f /dev/null || { kill -KILL "$pid"; echo "did not end" >>"$data/log"; }
  wait "$pid" || status=$?
  return "$status"
}

# A headless scenario script: the back key for the tutorial, five arrow keys, then the lines in $2.
write_script() {
  local data=$1 ending=$2
  {
    echo "wait 1"
    echo "key Back"
    echo "wait 0.6"
    for key in "${keys[@]}"; do
      echo "key $key"
      echo "wait 0.4"
    done
    echo "$ending"
  } >"$data/play.script"
}

# Runs in a subshell of its own, which becomes the game: a signal sent to it reaches the game.
start_script() {
  exec "$game" --headless --scene PlayScene --assets "$assets" --data-dir "$1" --seed 7 --date 2026-06-15 \
    --script "$1/play.script" >"$1/out" 2>"$1/log"
}

run_script() {
  write_script "$1" "$2"
  (start_script "$1")
}

# The same with a wait far longer than the test, cut short by SIGTERM once the script has
# printed its marker line.
run_script_signalled() {
  local data=$1
  write_script "$data" $'prefs Controller\nwait 100000'
  (start_script "$data") &
  local pid=$!
  for _ in $(seq 300); do
    [ -s "$data/out" ] && break
    sleep 0.1
  done
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  return "$status"
}

stored() { sqlite3 "$1/prefs.sqlite" "SELECT text_value FROM prefs WHERE key = '$2';" 2>/dev/null; }

check() {
  local name=$1 data=$2 status=$3 expected_status=$4
  [ "$status" -eq "$expected_status" ] || fail "$name" "exit status $status, expected $expected_status"
  local undo scores
  undo=$(stored "$data" UndoData)
  scores=$(stored "$data" PrevScoreData)
  local states=0 score_count=0
  [ -n "$undo" ] && states=$(awk -F/ '{print NF}' <<<"$undo")
  [ -n "$scores" ] && score_count=$(awk -F- '{print NF}' <<<"$scores")
  # The opening and at least one of the five moves; one score per state.
  [ "$states" -ge 2 ] || fail "$name" "\"UndoData\" holds $states states: '$undo'"
  [ "$states" -eq "$score_count" ] || fail "$name" "$states states but $score_count scores: '$scores'"
  [ -n "$(stored "$data" StageClearState)" ] || fail "$name" "the player record \"StageClearState\" is not stored"
  if [ "$name" = quit-dialog ] && ! grep -q 'Quit$' "$data/log"; then fail "$name" "the quit dialog did not quit"; fi
  local saves
  saves=$(grep -c 'Save Data' "$data/log")
  [ "$saves" -eq 1 ] || fail "$name" "the undo history was stored $saves times, expected once"
  echo "$name: exit $status, $states states stored"
}

# The lines a headless script ends with.
declare -A script_ending=(
  [script-quit]="quit"
  # The back key opens the quit dialog; Yes quits, and the script's remaining lines are not run.
  [quit-dialog]=$'key Back\ntap PopupCanvas/PopupUI/BackgroundImage/YesButton\nwait 5'
)

#      case            ended by   exit status
cases=(
  "close           window     0"
  "sigterm         window     143"
  "sigint          window     130"
  "sighup          window     129"
  "sigterm-twice   window     143"
  "script-quit     script     0"
  "quit-dialog     script     0"
  "script-sigterm  script     143"
)
for entry in "${cases[@]}"; do
  read -r name how expected <<<"$entry"
  data="$work/$name"
  mkdir -p "$data"
  status=0
  if [ "$how" = window ]; then
    run_window "$data" "$name" || status=$?
  elif [ "$name" = script-sigterm ]; then
    run_script_signalled "$data" || status=$?
  else
    run_script "$data" "${script_ending[$name]}" || status=$?
  fi
  before=$failures
  check "$name" "$data" "$status" "$expected"
  if [ "$failures" -gt "$before" ]; then
    echo "--- log of $name" >&2
    tail -20 "$data/log" >&2
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "every way of ending stored the game"
