#!/usr/bin/env bash
# The first frames of the no-more-moves screen and of the result screen in the windowed game
# under Xvfb at 450 x 800: main-thread CPU per frame, per round and as medians.
# Usage: bench/game_over_frames.sh [--game PROGRAM] [--rounds N] [more options of game_over_frames.py]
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
  echo "game_over_frames.sh: no game at $game (build it: cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
for tool in xvfb-run xdotool python3 sqlite3; do
  command -v "$tool" >/dev/null || { echo "game_over_frames.sh: $tool is missing (scripts/setup installs it)" >&2; exit 2; }
done
exec xvfb-run -a -s "-screen 0 1024x1024x24" python3 "$here/game_over_frames.py" --game "$game" "${args[@]}"
