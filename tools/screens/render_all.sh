#!/usr/bin/env bash
# Renders the game's screens at every window size and language through the real program
# (headless, scripted) and lays each size out on one contact sheet: one row per language.
#
#   tools/screens/render_all.sh [OUT_DIR]          (default /tmp/glyphora-screens)
#   SIZES="450x800 1280x720" LANGS="en de" tools/screens/render_all.sh
#   BUILD=build/debug-asan JOBS=2 tools/screens/render_all.sh
#   LANGS=all tools/screens/render_all.sh          (the 14 interface languages)
#
# A language is named as the game's --lang takes it (a device language: en, ko, fr, zh-Hans,
# zh-Hant, zh-CN, zh-TW, ja, de, es, ru, it, pt, th, tr, vi, with or without a region such as
# de-CH), by its string table's name (eng, kor, fra, chi_sim, chi_tra, jpn, deut, esp, rus, ita,
# prt, thai, trk, Vtm) or as zhs / zht. A name the game would not tell from English is refused
# rather than rendered in English.
# Needs a Release build (cmake --preset release && cmake --build --preset release) and sqlite3
# to seed the stores. Writes OUT_DIR/<size>/<lang>/<screen>.png and OUT_DIR/sheet-<size>.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-/tmp/glyphora-screens}
build=${BUILD:-$root/build/release}
game=$build/src/app/glyphora
sheet_tool=$build/tools/contact_sheet
sizes=${SIZES:-"450x800 360x640 540x960 1080x1920 900x1600 1080x2340 1280x720 800x800"}
langs=${LANGS:-"en ko ja th vi de"}
[ "$langs" = all ] && langs="en ko fr zhs zht ja de es ru it pt th tr vi"
jobs=${JOBS:-3}
date=2026-06-15
for tool in "$game" "$sheet_tool"; do
  [ -x "$tool" ] || { echo "render_all: $tool is missing; build first" >&2; exit 1; }
done
command -v sqlite3 >/dev/null || { echo "render_all: sqlite3 is needed" >&2; exit 1; }

# The --lang value of a language name, or nothing for a name the game does not know.
game_language() {
  case $1 in
    eng) echo en ;; kor) echo ko ;; fra) echo fr ;; jpn) echo ja ;; deut) echo de ;; esp) echo es ;;
    rus) echo ru ;; ita) echo it ;; prt) echo pt ;; thai) echo th ;; trk) echo tr ;; Vtm) echo vi ;;
    zhs | chi_sim) echo zh-Hans ;;
    zht | chi_tra) echo zh-Hant ;;
    *)
      # The game reads the first part of a device language, and for Chinese the script or the
      # region; plain "zh" names neither.
      local primary=${1%%[-_]*}
      case ${primary,,} in
        en | ko | fr | ja | de | es | ru | it | pt | th | tr | vi) echo "$1" ;;
        zh) [[ ${1,,} =~ [-_](hans|hant|cn|sg|my|tw|hk|mo)([-_]|$) ]] && echo "$1" ;;
      esac
      ;;
  esac
}
for lang in $langs; do
  [ -n "$(game_language "$lang")" ] || {
    echo "render_all: unknown language \"$lang\" (the game would show English); use a --lang code such as zh-Hans, a table name such as chi_sim, or zhs / zht" >&2
    exit 1
  }
done

# Screens of a first run: the tutorial, then the play scene and the panels the HUD opens.
first_run_script() {
  local dir=$1
  cat <<SCRIPT
wait 1.5
screenshot $dir/01-tutorial.png
tap TutorialCanvas/TutorialUI/BackgroundImage/OKButton
wait 0.6
screenshot $dir/02-play.png
tap HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/AgeButton
wait 0.6
screenshot $dir/03-ages.png
tap HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/AgeButton
wait 0.6
tap HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/SpecialAgeButton
wait 0.6
screenshot $dir/04-special-ages.png
tap HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/SpecialAgeButton
wait 0.6
tap HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/MoreGamesButton
wait 0.6
screenshot $dir/05-more-games.png
tap HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/MoreGamesButton
wait 0.6
tap HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor/ScoreUIAnchor/RankingButton
wait 0.6
screenshot $dir/06-leaderboard.png
tap LeaderboardCanvas/LeaderboardUI/BackgroundImage/CloseButton
wait 0.3
tap HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/BuildingInfoButton
wait 0.6
screenshot $dir/07-collection.png
tap BuildingInfoCanvas/BuildingInfoUI/CloseButton
wait 0.3
tap HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/SettingButton
wait 0.6
screenshot $dir/08-settings.png
tap SettingsCanvas/SettingUI/BackgroundImage/Language_Button
wait 0.6
screenshot $dir/09-language.png
tap SettingsCanvas/LanguageSettingUI/BackgroundImage/CloseButton
tap SettingsCanvas/SettingUI/BackgroundImage/CloseButton
wait 0.3
tap HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor/CaptureButton
wait 1.5
screenshot $dir/10-card.png
quit
SCRIPT
}

# Screens of a later run with an unfinished game on a full board: the daily bonus, the
# continue offer, the no-more-moves screen, the result screen and its screenshot card.
game_over_script() {
  local dir=$1
  cat <<SCRIPT
wait 1.5
screenshot $dir/11-daily-bonus.png
tap DailyBonusCanvas/DailyBonusUI/BackgroundImage/ConfirmButton
wait 0.6
screenshot $dir/12-continue.png
tap PopupCanvas/PopupUI/BackgroundImage/YesButton
wait 0.5
key Left
wait 1
screenshot $dir/13-no-more-moves.png
tap NoMoreMoveCanvas/NoMoreMoveUI/Popup/Button_Exit
wait 5
screenshot $dir/14-result.png
tap HudCanvas/PlaySceneUI/MainUIAnchor/ResultUIAnchor/SHARE/ShareOtherButton_Android
wait 1.5
screenshot $dir/15-result-card.png
quit
SCRIPT
}

render_one() {
  local size=$1 lang=$2
  local dir=$out/$size/$lang
  local code
  code=$(game_language "$lang")
  mkdir -p "$dir"
  local data
  data=$(mktemp -d)
  first_run_script "$dir" > "$data/first.script"
  "$game" --headless --data-dir "$data/first" --seed 7 --date $date --lang "$code" --size "$size" \
    --scene PlayScene --server http://127.0.0.1:1/live --script "$data/first.script" > "$dir/first.log" 2>&1 || echo "render_all: $size $lang first run failed (see $dir/first.log)" >&2
  mkdir -p "$data/over"
  sqlite3 "$data/over/prefs.sqlite" < "$here/gameover.sql"
  game_over_script "$dir" > "$data/over.script"
  "$game" --headless --data-dir "$data/over" --seed 7 --date $date --lang "$code" --size "$size" \
    --scene PlayScene --server http://127.0.0.1:1/live --script "$data/over.script" > "$dir/over.log" 2>&1 || echo "render_all: $size $lang game-over run failed (see $dir/over.log)" >&2
  rm -rf "$data"
}

running=0
for size in $sizes; do
  for lang in $langs; do
    render_one "$size" "$lang" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
  done
done
wait

for size in $sizes; do
  cells=()
  for lang in $langs; do
    for shot in "$out/$size/$lang"/*.png; do
      [ -e "$shot" ] || continue
      cells+=("$lang $(basename "$shot" .png)=$shot")
    done
  done
  count=$(find "$out/$size/${langs%% *}" -name '*.png' | wc -l)
  "$sheet_tool" "$out/sheet-$size.png" "Glyphora $size" "$((count > 0 ? count : 1))" 160 "${cells[@]}"
  echo "$out/sheet-$size.png"
done
