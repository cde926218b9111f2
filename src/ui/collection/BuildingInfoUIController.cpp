/*
 * Builds and shows the horizontal list of one age's buildings. An opening takes two steps:
 * SetAgeBuildingState fills one entry per level, then SetOnOffUI(true) shows the panel, fills the
 * header and turns on reward markers on the entries just built, so the build has to come first.
 * Closing destroys the copies and empties _bulidingRewardList until the next build. A press on a
 * marker hands the age and the entry index to the reward panel and closes the list.
 */
#include "ui/collection/BuildingInfoUIController.h"

#include <cstdint>
#include <string>

#include "board/SpriteChangeController.h"
#include "data/Constants_Glyphora.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/FindPart.h"
#include "engine/Handle.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/ScrollView.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "services/TextLocalizationController.h"
#include "ui/ages/AgeSelectSession.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/collection/BuildingRewardUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

constexpr const char* kLog = "BuildingInfoUIController: ";

void PlaySound(const std::string& path) { AudioManager::GetSharedInstance().PlaySimpleSound(path, 1, false); }

// Checked before an age is used as an index, since a negative one cast to std::size_t would turn
// into a huge number.
bool IsAge(int ageIndex) { return ageIndex >= 0 && ageIndex < Constants_Glyphora::_ageCount; }

template <class T>
T* FindPart(engine::SceneObject& root, const std::string& path) {
  return engine::FindPart<T>(root, path, "BuildingInfoUIController");
}

// The width the label's text takes on one line, in canvas units; an estimate without a renderer.
float PreferredWidth(const engine::Text& text) {
  platform::RenderBackend* renderer = engine::Engine::Get().Renderer();
  const int pixels = static_cast<int>(text.Size());
  // A size that truncates to 0 pixels cannot be measured and falls through to the estimate, as
  // does a font that does not load.
  if (renderer != nullptr && pixels > 0) {
    const platform::FontId font = engine::Engine::Get().GetResources().LoadFont(text.Font(), pixels);
    if (font != 0) return static_cast<float>(renderer->MeasureText(font, text.GetText()).width);
  }
  // Counts 0.55 of the font size for each character: ten characters at size 40 give 0.55 * 40 * 10
  // = 220.
  return 0.55f * text.Size() * static_cast<float>(text.GetText().size());
}

}  // namespace

BuildingInfoUIController* BuildingInfoUIController::_sharedInstance = nullptr;

void BuildingInfoUIController::OnCreated() {
  _sharedInstance = this;
  _bulidingRewardList.clear();
  FindParts();
  HudPanelRouter::Get().buildingInfo = [self = engine::MakeHandle(this)](int ageIndex) {
    BuildingInfoUIController* list = self.Get();
    // False tells the caller that the list is gone and nothing was opened.
    if (list == nullptr) return false;
    list->SetAgeBuildingState(ageIndex);
    list->SetOnOffUI(true);
    return true;
  };
}

void BuildingInfoUIController::FindParts() {
  engine::SceneObject& root = Owner();
  _currentUnlockedBuildingCountText = FindPart<engine::Text>(root, "CurrentBuildingText");
  _currentAgeBuildingCountText = FindPart<engine::Text>(root, "TotalBuildingCountText");
  _scrollRect = FindPart<engine::ScrollView>(root, "Scroll View");
  _closeButton = FindPart<engine::Button>(root, "CloseButton");
  _ageNameBackImage = FindPart<engine::Image>(root, "AgeName/Image");
  _ageNameText = FindPart<TextLocalizationController>(root, "AgeName/Text");
}

void BuildingInfoUIController::FindTemplate() {
  // The scroll view finds its content when it is created, which is after this component.
  engine::SceneObject* content = _scrollRect != nullptr ? _scrollRect->Content() : nullptr;
  _baseBuildingItem = content != nullptr ? content->Find("Building0") : nullptr;
  if (_baseBuildingItem == nullptr) platform::LogWarning(std::string(kLog) + "missing the entry template \"Building0\" in the scroll content");
}

void BuildingInfoUIController::OnStarted() {
  FindTemplate();
  if (_closeButton != nullptr) _closeButton->AddListener(*this, [this] { OnCloseButton(); });
  // The router hook can open the list before this runs. Going on would rebuild the entries for the
  // played age and then close the list just opened.
  if (_shownBeforeStart) return;
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  SetAgeBuildingState(data != nullptr ? data->_playerStat._selectedAgeIndex : 0);
  SetOnOffUI(false);
}

void BuildingInfoUIController::OnDestroyed() {
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  HudPanelRouter::Get().buildingInfo = nullptr;
}

// --- entries

void BuildingInfoUIController::SetAgeBuildingState(int ageIndex) {
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  // When the list is opened before its start, OnStarted has not looked for the template yet, so it
  // is looked up on demand.
  if (_baseBuildingItem == nullptr) FindTemplate();
  if (_baseBuildingItem == nullptr || data == nullptr) return;
  if (!IsAge(ageIndex)) {
    platform::LogWarning(std::string(kLog) + "no age " + std::to_string(ageIndex) + " to list");
    return;
  }
  // A second build without a close in between starts from the template alone again.
  DestroyEntries();
  const int count = Constants_Glyphora::_ageBuildingCount[static_cast<std::size_t>(ageIndex)];
  // This is the index of the highest reached entry, not a count: a value of 3 shows entries 0 to
  // 3, levels 1 to 4, as reached.
  const int reached = data->_playerStat._unlockBuildingIndex[static_cast<std::size_t>(ageIndex)];
  engine::SceneObject* parent = _baseBuildingItem->Parent();
  const engine::Vec2 origin = _baseBuildingItem->LayoutPosition();
  engine::Engine& engine = engine::Engine::Get();
  for (int i = 0; i < count; ++i) {
    // Entry 0 is the template itself and the others are copies of it, which is why DestroyEntries
    // has to spare it.
    engine::SceneObject* entry = _baseBuildingItem;
    if (i > 0) {
      entry = &engine.Clone(*_baseBuildingItem, parent);
      entry->SetName("Building" + std::to_string(i));
      entry->SetLocalScale(1.0f);
      // Positions are counted from the template, 230 units per index, so entry 3 stands at
      // origin.x + 690.
      entry->SetLayoutPosition({origin.x + kEntrySpacing * static_cast<float>(i), origin.y});
    }
    SetBuildingInfo(*entry, ageIndex, i + 1, reached >= i);
    _bulidingRewardList.push_back(entry);
  }
  // The content ends half a spacing past the position of the last entry. With 10 entries the last
  // one stands at origin.x + 2070 and the width becomes origin.x + 2185.
  if (parent != nullptr) parent->Rect().size.x = origin.x + (static_cast<float>(count) - 0.5f) * kEntrySpacing;
}

void BuildingInfoUIController::SetBuildingInfo(engine::SceneObject& building, int ageIndex, int level, bool isUnlock) {
  SpriteChangeController* picture = nullptr;
  for (int age = 0; age < Constants_Glyphora::_ageCount; ++age) {
    engine::SceneObject* image = building.Find("Age" + std::to_string(age) + "_Building");
    if (image == nullptr) continue;
    // The pictures of other ages are turned off as well, because the template and its copies may
    // still show the age they were last filled for.
    image->SetActive(age == ageIndex);
    if (age == ageIndex) picture = image->GetComponent<SpriteChangeController>();
  }
  // Level 21 of age 5 shows a particle effect instead of a picture, but only once reached; until
  // then it takes the placeholder like any other level.
  const bool isSpaceWonder = ageIndex == kSpaceAge && level == kSpaceWonderLevel;
  if (isSpaceWonder && isUnlock) {
    engine::SceneObject* effect = engine::Engine::Get().Instantiate("Prefabs/Effects/SpaceAge_Tear_UI", &building);
    if (effect != nullptr) {
      // DestroyEntries finds the effect by this name when it hangs on the template, so the two
      // strings have to stay the same.
      effect->SetName("Blackhole");
      effect->SetLocalScale(100.0f);
      effect->SetLocalPosition({0, 46, 0});
      if (auto* particles = effect->GetComponent<engine::ParticleEffect>()) particles->Play();
    }
  } else if (picture != nullptr) {
    // Sprite 0 is the placeholder, and the building of a level has the level's own number.
    picture->SetSprite(isUnlock ? level : 0, true);
  } else {
    platform::LogWarning(std::string(kLog) + "entry \"" + building.Path() + "\" has no picture for age " + std::to_string(ageIndex));
  }
  if (engine::SceneObject* number = building.Find("NumberText")) {
    // Level 1 shows 2 and level 11 shows 2048. The shift is done in 64 bits, so a level of 31 or
    // more does not overflow an int.
    if (auto* text = number->GetComponent<engine::Text>()) text->SetText(std::to_string(std::int64_t{1} << level));
  }
  if (engine::SceneObject* caption = building.Find("LevelText")) {
    if (auto* text = caption->GetComponent<TextLocalizationController>()) {
      text->SetLocalizationStringWithReplace("List_Level", "*", std::to_string(level));
    }
  }
  // Each entry starts without a marker; ShowRewardMarkers turns on those that apply when the panel
  // opens.
  if (engine::SceneObject* reward = building.Find("Reward")) reward->SetActive(false);
}

void BuildingInfoUIController::DestroyEntries() {
  if (_scrollRect != nullptr && _scrollRect->Content() != nullptr) {
    engine::Engine& engine = engine::Engine::Get();
    for (const auto& child : _scrollRect->Content()->Children()) {
      // Children without "Building" in their name are left alone, so other objects can live in the
      // scroll content.
      if (child.get() != _baseBuildingItem && child->Name().find("Building") != std::string::npos) engine.Destroy(*child);
    }
  }
  // The template is entry 0 again; a black hole it carried goes with the entries.
  if (_baseBuildingItem != nullptr) {
    if (engine::SceneObject* effect = _baseBuildingItem->Find("Blackhole")) engine::Engine::Get().Destroy(*effect);
  }
  // The list holds plain pointers to the entries, so it is emptied in the same call that destroys
  // them.
  _bulidingRewardList.clear();
}

// --- open and close

void BuildingInfoUIController::SetOnOffUI(bool isOn) {
  if (isOn) {
    Open();
  } else {
    Close();
  }
}

void BuildingInfoUIController::Open() {
  GameDataManager* data = GameDataManager::GetSharedInstance();
  if (data == nullptr) return;
  // The wand's choice mode is ended first, so the list does not open on top of it.
  if (AgeSelectSession* session = AgeSelectSession::Current()) session->SetOnOffEvolveMode(false);
  _shownBeforeStart = !IsStarted();
  PlaySound("Sounds/SFX/popup");
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  _isOpen = true;
  // The header and the markers follow the age being played, while the entries follow the age given
  // to SetAgeBuildingState. The two agree only when the caller built the list for the played age.
  const int age = data->_playerStat._selectedAgeIndex;
  if (IsAge(age)) {
    const std::size_t slot = static_cast<std::size_t>(age);
    if (_currentUnlockedBuildingCountText != nullptr) {
      // The stored index counts from 0, so 3 is shown as 4 buildings.
      _currentUnlockedBuildingCountText->SetText(std::to_string(data->_playerStat._unlockBuildingIndex[slot] + 1));
    }
    if (_currentAgeBuildingCountText != nullptr) {
      _currentAgeBuildingCountText->SetText("/ " + std::to_string(Constants_Glyphora::_ageBuildingCount[slot]));
    }
    const std::string ageNameId = "Age_" + std::to_string(age);
    if (_ageNameText != nullptr) _ageNameText->SetLocalizationString(ageNameId);
    // The plate is fitted after the name is set, because its width is taken from the label's
    // current text; a text 146 wide gives a plate of 200.
    FitAgeNamePlate();
    ShowRewardMarkers(age);
  }
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(VoidCallback::Bind(*this, &BuildingInfoUIController::BackButtonEvent));
}

void BuildingInfoUIController::FitAgeNamePlate() {
  if (_ageNameBackImage == nullptr || _ageNameText == nullptr || _ageNameText->Label() == nullptr) return;
  _ageNameBackImage->Owner().Rect().size.x = PreferredWidth(*_ageNameText->Label()) + kAgeNamePadding;
}

void BuildingInfoUIController::ShowRewardMarkers(int ageIndex) {
  // Open has already checked the data pointer and the age before it calls this, so neither is
  // checked again here.
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  const std::size_t slot = static_cast<std::size_t>(ageIndex);
  if (slot >= data->_playerStat._unlockBuildingRewardIndex.size() || slot >= data->_currentUnlockBuildingCount.size()) return;
  const std::vector<std::int32_t>& rewards = data->_playerStat._unlockBuildingRewardIndex[slot];
  // Used as the last index, itself included. With a value of 5 the loop visits entries 3, 4 and 5,
  // which are levels 4 to 6.
  const int last = data->_currentUnlockBuildingCount[slot];
  for (int i = kFirstRewardIndex; i <= last; ++i) {
    const std::size_t entry = static_cast<std::size_t>(i);
    // The index only grows, so once it is past either list the later ones would be too.
    if (entry >= rewards.size() || entry >= _bulidingRewardList.size()) break;
    // Zero means the reward still waits; any other value means it was taken.
    if (rewards[entry] != 0) continue;
    engine::SceneObject* marker = _bulidingRewardList[entry]->Find("Reward");
    engine::Button* button = marker != nullptr ? marker->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) continue;
    marker->SetActive(true);
    // A second Open without a new build meets the same entries again; without this, one press
    // would run the handler twice.
    button->RemoveAllListeners();
    button->AddListener(*this, [this, ageIndex, i] { OnRewardMarker(ageIndex, i); });
  }
}

// OnStarted also runs this for a list that was never opened, so each step has to work on a closed
// panel too.
void BuildingInfoUIController::Close() {
  _isOpen = false;
  _shownBeforeStart = false;
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
  DestroyEntries();
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &BuildingInfoUIController::BackButtonEvent));
}

void BuildingInfoUIController::BackButtonEvent() { SetOnOffUI(false); }

void BuildingInfoUIController::OnCloseButton() {
  PlaySound("Sounds/SFX/button");
  SetOnOffUI(false);
}

// The index is one less than the level shown on the entry. Closing destroys the entry whose marker
// was pressed, so the reward panel gets plain numbers and no pointer into the list.
void BuildingInfoUIController::OnRewardMarker(int ageIndex, int entryIndex) {
  if (BuildingRewardUIController* reward = BuildingRewardUIController::GetSharedInstance()) {
    reward->SetOnSettingUI(ageIndex, entryIndex);
  } else {
    platform::LogWarning(std::string(kLog) + "no reward panel in the scene");
  }
  SetOnOffUI(false);
}

}  // namespace glyphora
