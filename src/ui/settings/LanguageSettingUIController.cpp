/*
 * Runs a panel that stays hidden until opened, lists one button per language and marks the one in
 * use. The parts are looked up once, on creation; one that is absent stays null, so later steps
 * test for it before use. SetOnUI fills, shows and scrolls the panel and takes the back button,
 * and CloseUI hides it and gives the back button up. Picking a language does not close the panel
 * but reloads the scene around it.
 */
#include "ui/settings/LanguageSettingUIController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/PlayBoardController.h"
#include "board/SpriteChangeController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/FindPart.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "engine/components/ScrollView.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "services/TextLocalizationController.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/LoadingUIController.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/hud/PlaySessionLink.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {

namespace {

constexpr const char* kContentPath = "BackgroundImage/Scroll View/Viewport/Content";

template <class T>
T* FindPart(engine::SceneObject& owner, const std::string& path) {
  return engine::FindPart<T>(owner, path, "LanguageSettingUIController");
}

// The language whose table is loaded: an index outside the fourteen languages loads the English
// table, so English is the one in use.
int LanguageInUse(int index) {
  // Index 3 stays 3, while -1 or 14 becomes 0, which also keeps the callers' array lookups in
  // range.
  return index >= 0 && index < LanguageSettingUIController::kLanguageCount ? index : 0;
}

}  // namespace

LanguageSettingUIController* LanguageSettingUIController::_sharedInstance = nullptr;

float LanguageSettingUIController::ScrollPositionFor(float buttonY, float contentHeight) {
  const float span = contentHeight - kViewSpan;
  // A list no taller than its view has nothing to scroll: the top is in view.
  if (span <= 0) return 1;
  // With a content height of 1230 the span is 820; a button at y -290 lies 205 below the list's
  // top, so the result is 1 - 205 / 820 = 0.75. The absolute value allows for y running negative
  // downwards, and the clamp keeps buttons near either end from asking for a position past it.
  return std::clamp(1 - (std::fabs(buttonY) - kListTop) / span, 0.0f, 1.0f);
}

void LanguageSettingUIController::OnCreated() {
  _sharedInstance = this;
  FindParts();
}

void LanguageSettingUIController::OnDestroyed() {
  // A newer panel may already have put itself in the slot, and its entry must survive the old
  // one's end.
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void LanguageSettingUIController::FindParts() {
  engine::SceneObject& owner = Owner();
  _backdrop = owner.GetComponent<SpriteChangeController>();
  if (_backdrop == nullptr) platform::LogWarning("LanguageSettingUIController: \"" + owner.Path() + "\" has no SpriteChangeController");
  _titleText = FindPart<TextLocalizationController>(owner, "BackgroundImage/Text_Title");
  _closeButton = FindPart<engine::Button>(owner, "BackgroundImage/CloseButton");
  _selectedImage = FindPart<engine::Image>(owner, std::string(kContentPath) + "/Image_Selected");
  _scrollRect = FindPart<engine::ScrollView>(owner, "BackgroundImage/Scroll View");
  for (int k = 0; k < kLanguageCount; ++k) {
    engine::Button* button = FindPart<engine::Button>(owner, std::string(kContentPath) + "/LanguageButton" + std::to_string(k));
    _languageButton[static_cast<std::size_t>(k)] = button;
    if (button == nullptr) continue;
    // The number is captured by value: it is at once the button's name suffix, its array slot and
    // the language it chooses.
    button->AddListener(*this, [this, k] { ChooseLanguage(k); });
    NameButton(*button, k);
  }
  if (_closeButton != nullptr) _closeButton->AddListener(*this, [this] { OnCloseButton(); });
}

// Name and font both go by the button's own language, not by the one in use.
void LanguageSettingUIController::NameButton(engine::Button& button, int language) {
  auto* label = FindPart<engine::Text>(button.Owner(), "Text");
  if (label == nullptr) return;
  label->SetText(std::string(LocalizationManager::LanguageOwnName(language)));
  label->SetFont(LocalizationManager::FontForLanguage(language, true));
}

void LanguageSettingUIController::OnStarted() {
  // A panel that was opened before its start must not be hidden again by that start.
  if (!_shownBeforeStart) Hide();
}

bool LanguageSettingUIController::IsShown() const { return Owner().IsActiveSelf(); }

void LanguageSettingUIController::SetOnUI() {
  // Set before the panel is activated, because OnStarted reads it to decide whether to hide.
  _shownBeforeStart = !IsStarted();
  if (GameDataManager* data = GameDataManager::GetSharedInstance(); data != nullptr && _backdrop != nullptr) {
    _backdrop->SetSprite(data->_playerStat._selectedAgeIndex, false);
  }
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/popup", 1, false);
  if (PlaySessionLink* session = PlaySceneUIController::CurrentSession()) session->SetOnOffEvolveMode(false);
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  const int language = LanguageInUse(LocalizationManager::GetSharedInstance().GetLocalIndex());
  if (_titleText != nullptr) {
    _titleText->SetLocalizationString(std::string(Constants_Glyphora::_languageStringKey[static_cast<std::size_t>(language)]));
  }
  PlaceMarker(language);
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &LanguageSettingUIController::BackButtonEvent));
}

void LanguageSettingUIController::PlaceMarker(int language) {
  const engine::Button* button = _languageButton[static_cast<std::size_t>(language)];
  if (button == nullptr) return;
  const float y = button->Owner().LayoutPosition().y;
  // The marker keeps a fixed x and follows just the button's y: a button at y -290 puts it at
  // (8.5, -286.5).
  if (_selectedImage != nullptr) _selectedImage->Owner().SetLayoutPosition({kMarkerOffset.x, y + kMarkerOffset.y});
  if (_scrollRect != nullptr && _scrollRect->Content() != nullptr) {
    // ScrollPositionFor counts 1 at the top; the engine's scroll view counts 0 at the top.
    _scrollRect->SetNormalizedPosition(1 - ScrollPositionFor(y, _scrollRect->Content()->Rect().size.y));
  }
}

// The order matters: the board is stored while the current scene still holds it, and the language
// table is loaded before the scene is requested, so that the rebuilt scene finds the new texts.
void LanguageSettingUIController::ChooseLanguage(int language) {
  // The reloaded scene starts from the stored board, as any start does.
  if (PlayBoardController* board = PlayBoardController::GetSharedInstance()) board->SavePrevTileData();
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/button", 1, false);
  if (LoadingUIController* loading = LoadingUIController::SharedInstance()) loading->SetOnOffLoadingUI(true);
  LocalizationManager::GetSharedInstance().LoadScript(language);
  engine::Engine::Get().LoadSceneAsync("PlayScene");
}

void LanguageSettingUIController::Hide() {
  // Hiding both deactivates and moves the panel, so SetOnUI has to undo both.
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

void LanguageSettingUIController::CloseUI() {
  Hide();
  // Names the same object and method that SetOnUI registered; the two calls must change together.
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &LanguageSettingUIController::BackButtonEvent));
}

void LanguageSettingUIController::BackButtonEvent() { CloseUI(); }

void LanguageSettingUIController::OnCloseButton() {
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/button", 1, false);
  CloseUI();
}

}  // namespace glyphora
