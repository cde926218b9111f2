#!/usr/bin/env bash
# Runs a scenario script through the game (headless) with screenshots, then checks its JSON
# output and colours of its screenshots.
#   run_screen_scenario.sh GAME PROBE NAME.script [--store NAME.sql] [--server SERVER] [--base BASE] -- [game options...]
# In the script, @OUT@ stands for a temporary folder for the screenshots. NAME.expected (when
# present) holds the expected output lines; NAME.pixels (when present) holds colour checks, one a
# line, on the screenshots (rectangles X0 Y0 X1 Y1 in pixels, y down, mean colour per channel):
#   same A.png B.png X0 Y0 X1 Y1 TOL       every channel of the two means within TOL
#   differ A.png B.png X0 Y0 X1 Y1 MIN     some channel of the two means at least MIN apart
#   dark A.png X0 Y0 X1 Y1 MAX             every channel of the mean at most MAX
#   light A.png X0 Y0 X1 Y1 MIN            every channel of the mean at least MIN
#   size A.png W H                         the picture is W x H pixels
# A picture named data/NAME is a file the game wrote in its data folder.
#   tall A.png X Y0 Y1 MIN                 down column X from row Y0 to Y1, every run of at least
#                                          10 rows unlike row Y0 (the background) is MIN rows or
#                                          more, and there is one
# --store seeds the game's store with an SQL file; --server starts glyphora-server on a free
# port with NAME.server/ as its data folder and points the game at it.
# --base names another BASE.expected / BASE.pixels / BASE.server (one script, several sizes).
# GLYPHORA_WRITE_EXPECTED=1 writes the output as NAME.expected (to make one; look at it first).
set -euo pipefail
game=$1 probe=$2 script=$3
shift 3
store="" server="" base=${script%.script}
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case $1 in
    --store) store=$2; shift 2 ;;
    --server) server=$2; shift 2 ;;
    --base) base=$2; shift 2 ;;
    *) echo "run_screen_scenario: unknown option $1" >&2; exit 2 ;;
  esac
done
[ "${1:-}" = "--" ] && shift
work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data" "$work/out"
if [ -n "$store" ]; then
  sqlite3 "$work/data/prefs.sqlite" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, text_value TEXT);"
  sqlite3 -bail "$work/data/prefs.sqlite" < "$store"
fi
extra=()
if [ -n "$server" ]; then
  cp -r "$base.server" "$work/server"
  "$server" --port 0 --data-dir "$work/server" --quiet > "$work/server.out" 2> "$work/server.err" &
  server_pid=$!
  port=""
  for _ in $(seq 1 100); do
    port=$(grep -o 'listening on [0-9.]*:[0-9]*' "$work/server.out" | sed 's/.*://' || true)
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "run_screen_scenario: the server did not start" >&2; cat "$work/server.err" >&2; exit 1; }
  extra=(--server "http://127.0.0.1:$port/live")
fi
sed "s#@OUT@#$work/out#g" "$script" > "$work/run.script"
if ! actual=$("$game" --headless --data-dir "$work/data" --seed 7 --date 2026-06-15 --script "$work/run.script" "${extra[@]}" "$@" 2> "$work/game.err"); then
  printf '%s\n' "$actual"
  tail -n 30 "$work/game.err" >&2
  echo "scenario $script: the game failed" >&2
  exit 1
fi
if [ -n "${GLYPHORA_WRITE_EXPECTED:-}" ]; then printf '%s\n' "$actual" > "$base.expected"; fi
if [ -f "$base.expected" ] && ! diff <(printf '%s\n' "$actual") "$base.expected"; then
  echo "scenario $script: output differs from $base.expected (< actual, > expected)" >&2
  exit 1
fi
status=0
# A picture named in a check is a screenshot of the script, or a file the game wrote in its
# data folder ("data/NAME").
picture() { case $1 in data/*) echo "$work/$1" ;; *) echo "$work/out/$1" ;; esac; }
mean() { "$probe" "$(picture "$1")" "$2" "$3" "$4" "$5"; }
if [ -f "$base.pixels" ]; then
  while read -r -a w; do
    [ ${#w[@]} -eq 0 ] && continue
    case ${w[0]} in
      '#'*) continue ;;
      same|differ)
        read -r r1 g1 b1 <<< "$(mean "${w[1]}" "${w[3]}" "${w[4]}" "${w[5]}" "${w[6]}")"
        read -r r2 g2 b2 <<< "$(mean "${w[2]}" "${w[3]}" "${w[4]}" "${w[5]}" "${w[6]}")"
        worst=0
        for d in $((r1 - r2)) $((g1 - g2)) $((b1 - b2)); do d=${d#-}; [ "$d" -gt "$worst" ] && worst=$d; done
        if [ "${w[0]}" = same ] && [ "$worst" -gt "${w[7]}" ]; then
          echo "pixels: ${w[*]}: the means differ by $worst ($r1 $g1 $b1 / $r2 $g2 $b2)" >&2; status=1
        fi
        if [ "${w[0]}" = differ ] && [ "$worst" -lt "${w[7]}" ]; then
          echo "pixels: ${w[*]}: the means differ only by $worst ($r1 $g1 $b1 / $r2 $g2 $b2)" >&2; status=1
        fi
        ;;
      dark|light)
        read -r r g b <<< "$(mean "${w[1]}" "${w[2]}" "${w[3]}" "${w[4]}" "${w[5]}")"
        for c in $r $g $b; do
          if { [ "${w[0]}" = dark ] && [ "$c" -gt "${w[6]}" ]; } || { [ "${w[0]}" = light ] && [ "$c" -lt "${w[6]}" ]; }; then
            echo "pixels: ${w[*]}: mean $r $g $b" >&2; status=1; break
          fi
        done
        ;;
      size)
        read -r width height <<< "$("$probe" "$(picture "${w[1]}")")"
        if [ "$width $height" != "${w[2]} ${w[3]}" ]; then echo "pixels: ${w[*]}: the picture is $width x $height" >&2; status=1; fi
        ;;
      tall)
        read -r br bg bb <<< "$(mean "${w[1]}" "${w[2]}" "${w[3]}" $((w[2] + 1)) $((w[3] + 1)))"
        run=0 runs=0
        for ((y = w[3]; y <= w[4]; y++)); do
          unlike=0
          if [ "$y" -lt "${w[4]}" ]; then
            read -r r g b <<< "$(mean "${w[1]}" "${w[2]}" "$y" $((w[2] + 1)) $((y + 1)))"
            for d in $((r - br)) $((g - bg)) $((b - bb)); do d=${d#-}; [ "$d" -gt 12 ] && unlike=1; done
          fi
          if [ "$unlike" -eq 1 ]; then run=$((run + 1)); continue; fi
          if [ "$run" -ge 10 ]; then
            runs=$((runs + 1))
            if [ "$run" -lt "${w[5]}" ]; then echo "pixels: ${w[*]}: a run of $run rows ends at row $y" >&2; status=1; fi
          fi
          run=0
        done
        if [ "$runs" -eq 0 ]; then echo "pixels: ${w[*]}: nothing unlike the background" >&2; status=1; fi
        ;;
      *) echo "pixels: unknown check ${w[0]}" >&2; status=1 ;;
    esac
  done < "$base.pixels"
fi
if [ "$status" -ne 0 ]; then
  keep=${GLYPHORA_KEEP_SHOTS:-}
  if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work/out"/*.png "$keep"/ && echo "screenshots kept in $keep" >&2; fi
  exit 1
fi
