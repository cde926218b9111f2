#!/usr/bin/env bash
# A swipe moves the board the way the arrow key of its direction does, however the stroke wobbles
# or hooks at its end: its direction is that of the whole drag since the press. Each case drags
# across the board of a continued game (one building) and compares the stored history with that
# of a run that presses the key instead.
# Usage: swipe_matches_key.sh GAME ASSETS
set -uo pipefail
game=$1 assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

plant() {
  sqlite3 "$1/prefs.sqlite" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, text_value TEXT);
    INSERT INTO prefs VALUES ('UndoData', 1, NULL, '0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0/0-0-0-0-0-5-0-0-0-0-0-0-0-0-0-0');
    INSERT INTO prefs VALUES ('PrevScoreData', 1, NULL, '0-0');
    INSERT INTO prefs VALUES ('IsFirstPlay', 0, 0, NULL);
    INSERT INTO prefs VALUES ('DailyBonusTime', 1, NULL, '2026-06-15 00:00:00');"
}

# Plays the continued game with the given input lines; prints the stored history.
play() {
  local data=$1 input=$2
  mkdir -p "$data"
  plant "$data"
  printf 'wait 1\ntap PopupCanvas/PopupUI/BackgroundImage/YesButton\nwait 0.5\n%b\nwait 0.5\nquit\n' "$input" >"$data/play.script"
  "$game" --headless --scene PlayScene --size 450x800 --assets "$assets" --data-dir "$data" --seed 7 --date 2026-06-15 \
    --script "$data/play.script" >/dev/null 2>"$data/log"
  sqlite3 "$data/prefs.sqlite" "SELECT text_value FROM prefs WHERE key = 'UndoData';"
}

# A drag from (225, 400) through the given screen points (y grows downwards), then release.
drag() {
  local lines="pointer down 225 400" point
  for point in "$@"; do lines+="\\npointer move ${point/,/ }"; done
  echo "$lines\\npointer up ${!#/,/ }"
}

#      case                                       | key   | the drag's points after the press
cases=(
  "up-right, crossing step wobbles 2 px down       | Right | 245,380 260,365 262,366"
  "up-right, crossing step exactly horizontal      | Right | 245,380 260,365 262,365"
  "down-left, hooked up at the end                 | Left  | 205,420 190,435 184,433"
  "up-left, hooked right at the end                | Up    | 205,380 195,360 197,356"
  "down-right, one long stroke                     | Down  | 285,460"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name key points <<<"$entry"
  name=$(echo $name) key=$(echo $key)
  folder=$work/$(tr -c 'a-z0-9\n' '_' <<<"$name")
  # shellcheck disable=SC2086
  swiped=$(play "$folder-swipe" "$(drag $points)")
  keyed=$(play "$folder-key" "key $key")
  moved=$(awk -F/ '{print NF}' <<<"$keyed")
  if [ "$moved" -ne 3 ]; then
    echo "FAIL $name: the key $key did not move the board: '$keyed'" >&2
    failures=$((failures + 1))
  elif [ "$swiped" != "$keyed" ]; then
    echo "FAIL $name: the swipe stored '$swiped', the key $key '$keyed'" >&2
    failures=$((failures + 1))
  else
    echo "$name: moves as $key"
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "every swipe moved the board as its key does"
