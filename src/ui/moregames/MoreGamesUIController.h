#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Picture.h"
#include "engine/Routine.h"
#include "platform/HttpClient.h"
#include "ui/moregames/MoreGamesList.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace glyphora {

// The cross-promotion panel behind the HUD's third tab: the maker's other games, read from the
// "games" list of the remote settings file each time the panel opens. Each game is a button
// with its icon (bundled, or fetched once from its address into the data folder) and title; a
// press opens its store page with the URL opener and, the first time it opens, gives one item (recorded
// in the store, so it is given once). Without a list the panel says there is nothing yet.
// The tab's side (slide, active look, cover button, back key) is the same as the age panels'.
class MoreGamesUIController final : public engine::ComponentOf<MoreGamesUIController> {
 public:
  static constexpr float kTabsIdleDelay = 0.3f;
  static constexpr float kEntryHeight = 150;
  static constexpr float kEntryGap = 16;
  static constexpr double kTimeLimitSeconds = 10.0;
  static constexpr const char* kEntryTemplate = "Prefabs/UI/MoreGamesEntry";
  static constexpr const char* kIconFolder = "moregames-icons";

  static MoreGamesUIController* GetSharedInstance() { return _sharedInstance; }

  MoreGamesUIController() = default;
  MoreGamesUIController(const MoreGamesUIController& other);
  ~MoreGamesUIController() override;

  // Opens the panel (or closes it when it is open: a second press of the tab).
  void SetOnOffMoreGamesUI(bool isOn);
  void SetVisiblePopUp(bool isVisible);
  // Hides the panel at once without sliding the interface back: another tab's panel takes its
  // place.
  void Dismiss();
  bool IsOpen() const { return _isOpen; }
  const std::vector<MoreGamesEntry>& Entries() const { return _entries; }

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void OpenPanel();
  void ClosePanel();
  engine::Routine AgeButtonOff(int closing);
  void MoreGamesUIBackButtonEvent();
  void OnBackButton();

  void LoadList();
  void ShowEntries(std::vector<MoreGamesEntry> entries);
  void ShowEntry(std::size_t index);
  void LoadIcon(std::size_t index, engine::SceneObject& icon);
  void OnEntry(std::size_t index);
  void GiveReward(std::size_t index);
  bool IsRewarded(const MoreGamesEntry& entry) const;

  static MoreGamesUIController* _sharedInstance;

  engine::Button* _backButton = nullptr;
  engine::SceneObject* _emptyText = nullptr;
  engine::SceneObject* _content = nullptr;
  std::vector<MoreGamesEntry> _entries;
  std::vector<engine::SceneObject*> _entryObjects;
  std::vector<std::unique_ptr<engine::Picture>> _icons;
  platform::HttpClient::RequestId _listRequest = 0;
  std::vector<platform::HttpClient::RequestId> _iconRequests;
  bool _isOpen = false;
  int _closings = 0;
};

}  // namespace glyphora
