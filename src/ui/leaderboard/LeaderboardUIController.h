#pragma once
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/GamesService.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace platform {
class PreferenceStore;
}

namespace glyphora {

// The leaderboard screen of the games service, opened from the HUD's leaderboard button: the
// player's own name, the best score and highest level of every age from the player's own data,
// and the top scores of all players for the age being played as the games service has them
// (the game-data server), with the player's own line when it lies below them. Without the
// server's answer the screen says the other players' scores cannot be shown.
//
// The record keeps one best score for all ages; the best of each age is kept beside it in the
// store ("BestScoreAge" followed by the age index), raised at every finished game.
class LeaderboardUIController final : public engine::ComponentOf<LeaderboardUIController> {
 public:
  static constexpr int kTopRows = 7;
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};

  static LeaderboardUIController* GetSharedInstance() { return _sharedInstance; }

  // The kept best of an age, 0 when none.
  static int AgeBest(const platform::PreferenceStore& store, int age);
  // Raises the kept best of an age to `score` when it is higher.
  static void RecordAgeBest(platform::PreferenceStore& store, int age, int score);
  static std::string AgeBestKey(int age) { return "BestScoreAge" + std::to_string(age); }

  LeaderboardUIController() = default;
  LeaderboardUIController(const LeaderboardUIController& other);
  ~LeaderboardUIController() override;

  void SetOnUI();
  void CloseUI();
  void BackButtonEvent();
  bool IsOpen() const { return _isOpen; }

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void Hide();
  void ShowOwnBests();
  void LoadTop(int age);
  void ShowTop(const std::optional<platform::LeaderboardPage>& page);
  void SetRow(engine::SceneObject* row, const platform::LeaderboardEntry& entry, const std::string& name);
  void SetLabel(const std::string& path, const std::string& text);
  void SetLabelId(const std::string& path, const std::string& textId);
  // The label's text `textId` with "*" replaced by the translated name of `age`.
  void SetLabelIdWithAge(const std::string& path, const std::string& textId, int age);

  static LeaderboardUIController* _sharedInstance;

  engine::Button* _closeButton = nullptr;
  engine::SceneObject* _panel = nullptr;
  bool _isOpen = false;
  int _loads = 0;
  int _topAge = 0;  // the age of the top list being shown
};

}  // namespace glyphora
