#pragma once
#include <array>
#include <string>
#include <string_view>

#include "services/Enums.h"  // Enums::EndPoint, the build stage of a log line

namespace glyphora {

// Direction of a move and of a tile's neighbour link; the values are stored and compared.
// Tiles are addressed (row, column): Upper = column + 1 (drawn up-left), Lower = column - 1
// (down-right), Right = row + 1 (up-right), Left = row - 1 (down-left). None is never a move.
// The board's controller re-exports it as PlayBoardController::Direction.
enum class Direction : int { Upper = 0, Left = 1, Right = 2, Lower = 3, None = 4 };

// The opposite of a move direction d is 3 - d; None has no opposite and stays None.
constexpr Direction OppositeDirection(Direction direction) {
  return direction == Direction::None ? Direction::None
                                      : static_cast<Direction>(3 - static_cast<int>(direction));
}

// Row and column steps of one tile in a direction (0, 0 for None).
constexpr int DirectionRowStep(Direction direction) {
  return direction == Direction::Right ? 1 : direction == Direction::Left ? -1 : 0;
}
constexpr int DirectionColumnStep(Direction direction) {
  return direction == Direction::Upper ? 1 : direction == Direction::Lower ? -1 : 0;
}

// Scene theme; SantaVill is the winter look. A building's theme value doubles as the offset of
// its sprite bank. Re-exported as PlaySceneManager::Theme.
enum class Theme : int { Normal = 0, SantaVill = 1 };

// The three items (undo, magic wand, cleaner); also the index of each item's HUD button.
// Re-exported as PlaySceneUIController::ItemType.
enum class ItemType : int { Undo = 0, LevelUp = 1, Clear = 2 };

// What a wonder building shows on top of its sprite.
enum class WonderEffect : int { Glow = 0, BlackHole = 1, Pyramid = 2 };

// The fixed numbers and identifiers of the game. Every per-age table is indexed by the age
// index 0 ... 7 (Stone, Classical, Medieval, Industrial, Global, Space, Egypt, China), every
// language table by the language number 0 ... 13. Nothing here is written after start-up.
class Constants_Glyphora {
 public:
  static constexpr int _ageCount = 8;
  static constexpr int _languageCount = 14;

  // Building levels of each age run 1 ... count; the top level is the age's wonder.
  static constexpr std::array<int, _ageCount> _ageBuildingCount{9, 11, 13, 15, 19, 21, 16, 18};

  // Side length of the square board of each age.
  static constexpr std::array<int, _ageCount> _ageBoardSize{4, 4, 4, 4, 4, 5, 4, 4};
  // Sprite index every tile uses while the age is played.
  static constexpr std::array<int, _ageCount> _ageTileLook{0, 0, 0, 1, 1, 2, 3, 4};
  // Egypt and China are special ages, offered from their own selection panel.
  static constexpr std::array<bool, _ageCount> _isSpecialAge{false, false, false, false,
                                                             false, false, true,  true};
  static constexpr std::array<WonderEffect, _ageCount> _ageWonderEffect{
      WonderEffect::Glow, WonderEffect::Glow,      WonderEffect::Glow,    WonderEffect::Glow,
      WonderEffect::Glow, WonderEffect::BlackHole, WonderEffect::Pyramid, WonderEffect::Glow};

  // Leaderboard of the games service that receives the result of a game in each age.
  static constexpr std::array<std::string_view, _ageCount> _leaderboardId{
      "glyphora.leaderboard.stone",      "glyphora.leaderboard.classical",
      "glyphora.leaderboard.medieval",   "glyphora.leaderboard.industrial",
      "glyphora.leaderboard.global",     "glyphora.leaderboard.space",
      "glyphora.leaderboard.egypt",      "glyphora.leaderboard.china"};
  // Achievement reported when the wonder of each age is built.
  static constexpr std::array<std::string_view, _ageCount> _wonderAchievementId{
      "glyphora.achievement.wonder.stone",    "glyphora.achievement.wonder.classical",
      "glyphora.achievement.wonder.medieval", "glyphora.achievement.wonder.industrial",
      "glyphora.achievement.wonder.global",   "glyphora.achievement.wonder.space",
      "glyphora.achievement.wonder.egypt",    "glyphora.achievement.wonder.china"};

  // Base address of the game-data server of the cloud save; it always ends in "/live". The
  // desktop build talks to the local game-data server; its start-up may point this elsewhere
  // (configuration file or command line) before anything uses it.
  static std::string _gameDataServerUrl;
  // Address of the host of the remote settings file "Glyphora.setting.txt" (no trailing slash).
  // The local game-data server hosts it too; a --server address moves both.
  static std::string _settingsHostUrl;
  // The scheme, host and port of an address: "http://h:1/live" gives "http://h:1".
  static std::string HostOfUrl(const std::string& url);
  static constexpr std::string_view _gameDataServerAppKey = "glyphora";

  // Text ids of the language names, by language number.
  static constexpr std::array<std::string_view, _languageCount> _languageStringKey{
      "Language_Eng", "Language_Kor", "Language_Fra", "Language_Chi_Sim", "Language_Chi_Tra",
      "Language_Jpn", "Language_Deut", "Language_Esp", "Language_Rus", "Language_Ita",
      "Language_Prt", "Language_Thai", "Language_Trk", "Language_Vtm"};

  // Moves before the first Santa gift of a season can appear.
  static constexpr int _startSantaCoolTime = 15;
  // Moves before a later Santa gift can appear, by age.
  static constexpr std::array<int, _ageCount> _nextSantaCoolTime{50, 60, 70, 80, 90, 100, 80, 80};
  // Chance that the Santa comes once its cool time has run out, compared with a uniform random
  // number in [0, 1), by age.
  static constexpr std::array<float, _ageCount> _santaPercentage{0.50f, 0.45f, 0.40f, 0.35f,
                                                                 0.30f, 0.25f, 0.35f, 0.35f};
  // Added to that chance after each failed roll, by age. China adds 0.35, not Egypt's 0.02.
  static constexpr std::array<float, _ageCount> _santaPlusPercentage{0.05f, 0.04f, 0.03f, 0.02f,
                                                                     0.01f, 0.01f, 0.02f, 0.35f};

  // Seconds from the start of the play scene to the first hot-air balloon; later balloons come
  // every twice that.
  static constexpr float _balloonDelayCount = 90.0f;

  // The wonder (top) level of an age.
  static constexpr int WonderLevel(int ageIndex) { return _ageBuildingCount[ageIndex]; }
  // Text id of an age's display name: "Age_" followed by the index.
  static std::string AgeNameTextId(int ageIndex);
};

}  // namespace glyphora
