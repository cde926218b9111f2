#!/usr/bin/env bash
# The windowed game under Xvfb at 450 x 800 with 200 arrow keys at a 120 ms pace: CPU, memory,
# threads, start-up time and frame figures, three rounds and their medians.
# Usage: bench/windowed_game.sh [--game PROGRAM] [--rounds N] [more options of windowed_game.py]
#        [-- game options, e.g. -- --renderer opengl]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game="$here/../build/release/src/app/glyphora"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
if [ ! -x "$game" ]; then
  echo "windowed_game.sh: no game at $game (build it: cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || { echo "windowed_game.sh: $tool is missing (scripts/setup installs it)" >&2; exit 2; }
done
exec xvfb-run -a -s "-screen 0 1024x1024x24" python3 "$here/windowed_game.py" --game "$game" "${args[@]}"
