/*
 * Drives the settings panel: it shows the stored choices, passes each press on to the service that
 * owns the setting, and then redraws the switch or marker. OnCreated finds the parts, binds the
 * buttons and offers the panel to the HUD through the router; OnStarted fills in what stays the
 * same between openings and hides the panel unless it is already open. SetOnSettingUI refreshes
 * what can change elsewhere, such as language, age and control type. The games service and support
 * address are kept outside the panel, so they outlast a scene reload.
 */
#include "ui/settings/SettingUIController.h"

#include <cstdio>

#include "board/PlayBoardController.h"
#include "board/SpriteChangeController.h"
#include "data/Constants_Glyphora.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/FindPart.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "platform/GamesService.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "services/TextLocalizationController.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/settings/LanguageSettingUIController.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/hud/PlaySessionLink.h"
#include "ui/settings/TutorialUIController.h"
#include "ui/dialogs/VoidCallback.h"
#include "ui/transfer/TransferCodeUIController.h"

namespace glyphora {

namespace {

// Held as a plain pointer and not deleted here: whoever sets it must keep it alive while the
// achievements button can use it. Null means there is no service.
platform::GamesService* g_games = nullptr;
std::string g_supportAddress;

// Frames the device lines in the support mail; EscapeURL lets the asterisk through unchanged.
constexpr std::string_view kStars = "*****************************************";

void PlayButtonSound() { AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/button", 1, false); }

template <class T>
T* FindPart(engine::SceneObject& owner, const std::string& path) {
  return engine::FindPart<T>(owner, path, "SettingUIController");
}

// For parts that are just switched on and off, where no component is needed. A missing one is
// logged and comes back null, which SetShown accepts.
engine::SceneObject* FindObject(engine::SceneObject& owner, const std::string& path) {
  engine::SceneObject* part = owner.Find(path);
  if (part == nullptr) platform::LogWarning("SettingUIController: missing object \"" + owner.Path() + "/" + path + "\"");
  return part;
}

void SetShown(engine::SceneObject* marker, bool isShown) {
  if (marker != nullptr) marker->SetActive(isShown);
}

void SetLabel(TextLocalizationController* label, const char* textId) {
  if (label != nullptr) label->SetLocalizationString(textId);
}

}  // namespace

SettingUIController* SettingUIController::_sharedInstance = nullptr;

void SettingUIController::SetGamesService(platform::GamesService* games) { g_games = games; }

void SettingUIController::SetSupportAddress(std::string address) { g_supportAddress = std::move(address); }

const std::string& SettingUIController::SupportAddress() { return g_supportAddress; }

// Title and text are translated here, while the button's text is handed over as an id. Without a
// dialog in the scene the notice is dropped; the empty callback means nothing further happens on
// OK.
void SettingUIController::ShowNotice(const char* titleId, const char* textId) {
  PopupUIController* dialog = PopupUIController::SharedInstance();
  if (dialog == nullptr) return;
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  dialog->SetOnPopupUI(texts.GetLocalizedString(titleId), texts.GetLocalizedString(textId), "Button_OK", VoidCallback());
}

// Works byte by byte in two passes. "a b+c" first becomes "a+b%2Bc" and then "a%20b%2Bc": a real
// plus is already "%2B" after the first pass, so each "+" left for the second stands for a space.
std::string SettingUIController::EscapeURL(std::string_view url) {
  std::string escaped;
  for (const char c : url) {
    // Without the unsigned cast, a byte above 127 could turn negative where char is signed and
    // print as more than two hex digits. The two UTF-8 bytes of "é" come out as "%C3%A9".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || c == '-' ||
        c == '_' || c == '.' || c == '*') {
      escaped += c;
    } else if (c == ' ') {
      escaped += '+';
    } else {
      // Room for the percent sign, two hex digits and the terminating null.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      escaped += hex;
    }
  }
  // Mail programs read "+" literally, so the spaces go out as "%20".
  std::string result;
  for (const char c : escaped) result += c == '+' ? std::string("%20") : std::string(1, c);
  return result;
}

std::string SettingUIController::SupportMailUrl(std::string_view address, std::string_view operatingSystem,
                                                std::string_view model, std::string_view version) {
  // The leading blank lines leave the player room to write above the device details.
  std::string body = "\n\n\n\n\n";
  body.append(kStars).append("\nDevice OS : ").append(operatingSystem);
  body.append("\nDevice Model : ").append(model);
  body.append("\nGameVersion : ").append(version);
  body.append("\n").append(kStars);
  // Subject and body are escaped, so line breaks travel as "%0A" and the subject starts
  // "%5BGlyphora%5D%20Player"; the address goes in as given.
  return "mailto:" + std::string(address) + "?subject=" + EscapeURL(kMailSubject) + "&body=" + EscapeURL(body);
}

void SettingUIController::OnCreated() {
  _sharedInstance = this;
  FindParts();
  BindButtons();
  // The router's slot can be called after this panel is gone, so it holds a handle instead of the
  // raw pointer and answers false when the panel no longer exists.
  const engine::Handle<SettingUIController> self = engine::MakeHandle(this);
  HudPanelRouter::Get().settings = [self] {
    SettingUIController* panel = self.Get();
    if (panel == nullptr) return false;
    panel->SetOnSettingUI();
    return true;
  };
}

void SettingUIController::OnDestroyed() {
  // If a newer panel has taken over, the shared pointer and the router's slot are its own, and
  // clearing them here would leave the HUD without a settings panel.
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  HudPanelRouter::Get().settings = nullptr;
}

// The paths follow the layout's object names; a renamed object leaves its member null, and the
// features that use it are then skipped.
void SettingUIController::FindParts() {
  engine::SceneObject& owner = Owner();
  _backdrop = owner.GetComponent<SpriteChangeController>();
  if (_backdrop == nullptr) platform::LogWarning("SettingUIController: \"" + owner.Path() + "\" has no SpriteChangeController");
  _versionText = FindPart<engine::Text>(owner, "BackgroundImage/Text_Ver");
  _sfxButton = FindPart<engine::Button>(owner, "BackgroundImage/SFX_Button");
  _sfxIcon = FindPart<SpriteChangeController>(owner, "BackgroundImage/SFX_Button/Image");
  _sfxLabel = FindPart<TextLocalizationController>(owner, "BackgroundImage/SFX_Button/Text");
  _bgmButton = FindPart<engine::Button>(owner, "BackgroundImage/Sound_Button");
  _bgmIcon = FindPart<SpriteChangeController>(owner, "BackgroundImage/Sound_Button/Image");
  _bgmLabel = FindPart<TextLocalizationController>(owner, "BackgroundImage/Sound_Button/Text");
  _languageButton = FindPart<engine::Button>(owner, "BackgroundImage/Language_Button");
  _languageLabel = FindPart<TextLocalizationController>(owner, "BackgroundImage/Language_Button/Text");
  _helpButton = FindPart<engine::Button>(owner, "BackgroundImage/Help_Button");
  _tutorialButton = FindPart<engine::Button>(owner, "BackgroundImage/Tutorial_Button");
  _closeButton = FindPart<engine::Button>(owner, "BackgroundImage/CloseButton");
  _achievementButton = FindPart<engine::Button>(owner, "BackgroundImage/Android_Achievement");
  _swipeButton = FindPart<engine::Button>(owner, "BackgroundImage/Button_SwipeType");
  _swipeButtonSelected = FindObject(owner, "BackgroundImage/Button_SwipeType/Selected");
  _directionalButton = FindPart<engine::Button>(owner, "BackgroundImage/Button_ButtonType");
  _directionalButtonSelected = FindObject(owner, "BackgroundImage/Button_ButtonType/Selected");
  _levelBadgeButton = FindPart<engine::Button>(owner, "BackgroundImage/LevelBadge_Button");
  _levelBadgeSelected = FindObject(owner, "BackgroundImage/LevelBadge_Button/Selected");
  _transferButton = FindPart<engine::Button>(owner, "BackgroundImage/Transfer_Button");
}

void SettingUIController::BindButtons() {
  // Buttons that were not found are passed over, so a layout may lack some of them.
  const auto bind = [this](engine::Button* button, void (SettingUIController::*handler)()) {
    if (button != nullptr) button->AddListener(*this, [this, handler] { (this->*handler)(); });
  };
  bind(_sfxButton, &SettingUIController::OnSfxButton);
  bind(_bgmButton, &SettingUIController::OnBgmButton);
  bind(_languageButton, &SettingUIController::OnLanguageButton);
  bind(_helpButton, &SettingUIController::OnHelpButton);
  bind(_tutorialButton, &SettingUIController::OnTutorialButton);
  bind(_closeButton, &SettingUIController::OnCloseButton);
  bind(_swipeButton, &SettingUIController::OnSwipeButton);
  bind(_directionalButton, &SettingUIController::OnDirectionalButton);
  bind(_achievementButton, &SettingUIController::OnAchievementButton);
  bind(_levelBadgeButton, &SettingUIController::OnLevelBadgeButton);
  bind(_transferButton, &SettingUIController::OnTransferButton);
}

void SettingUIController::OnStarted() {
  const platform::DeviceInfo& device = engine::Engine::Get().Device();
  if (_versionText != nullptr) _versionText->SetText("GLYPHORA Ver " + device.appVersion);
  ShowSwitches();
  // The scene decides whether the iPhone build shows the achievements button.
  if (_achievementButton != nullptr && device.platform != platform::PlatformKind::IPhone) {
    // This only ever switches the button on; on an iPhone it stays as the scene has it.
    _achievementButton->Owner().SetActive(true);
  }
  // An opening that came before the start must stay open; SetOnSettingUI records that case in the
  // flag.
  if (!_shownBeforeStart) Hide();
}

void SettingUIController::ShowSwitches() {
  const AudioManager& audio = AudioManager::GetSharedInstance();
  ShowSfxSwitch(audio.IsSfxMute());
  ShowBgmSwitch(audio.IsBgmMute());
}

// Icon and label follow the stored state from the first opening on: the label names what a
// press does, so a muted switch reads "Turn … On".
void SettingUIController::ShowSfxSwitch(bool isMute) {
  // Picture 1 is the muted one and picture 0 the audible one, while the label runs the other way:
  // muted asks for the "On" text.
  if (_sfxIcon != nullptr) _sfxIcon->SetSprite(isMute ? 1 : 0, true);
  SetLabel(_sfxLabel, isMute ? "Setting_Sfx_On" : "Setting_Sfx_Off");
}

void SettingUIController::ShowBgmSwitch(bool isMute) {
  if (_bgmIcon != nullptr) _bgmIcon->SetSprite(isMute ? 1 : 0, true);
  SetLabel(_bgmLabel, isMute ? "Setting_Bgn_On" : "Setting_Bgn_Off");
}

bool SettingUIController::IsShown() const { return Owner().IsActiveSelf(); }

void SettingUIController::SetOnSettingUI() {
  // Recorded before activation, as OnStarted relies on it to leave an early opening visible.
  _shownBeforeStart = !IsStarted();
  const int language = LocalizationManager::GetSharedInstance().GetLocalIndex();
  // The index is checked because it is used to read the key array; outside the range the label
  // keeps its present text.
  if (_languageLabel != nullptr && language >= 0 && language < Constants_Glyphora::_languageCount) {
    _languageLabel->SetLocalizationString(std::string(Constants_Glyphora::_languageStringKey[static_cast<std::size_t>(language)]));
  }
  GameDataManager* data = GameDataManager::GetSharedInstance();
  // Without game data the backdrop and, further down, the control markers stay as they were.
  if (_backdrop != nullptr && data != nullptr) _backdrop->SetSprite(data->_playerStat._selectedAgeIndex, false);
  if (PlaySessionLink* session = PlaySceneUIController::CurrentSession()) session->SetOnOffEvolveMode(false);
  AudioManager::GetSharedInstance().PlaySimpleSound("Sounds/SFX/popup", 1, false);
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  if (data != nullptr) ShowControlMarkers(data->GetController());
  ShowLevelBadgeMarker();
  // From here the device's back button closes this panel; CloseUI must remove the same binding.
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &SettingUIController::BackButtonEvent));
}

void SettingUIController::ShowControlMarkers(int controlType) {
  // A stored type that is neither leaves both markers as they are.
  if (controlType != kSwipeControl && controlType != kPadControl) return;
  // The two markers exclude each other: type 1 lights swipe and clears the pad, type 2 does the
  // reverse.
  SetShown(_swipeButtonSelected, controlType == kSwipeControl);
  SetShown(_directionalButtonSelected, controlType == kPadControl);
}

void SettingUIController::ShowLevelBadgeMarker() {
  const PlayBoardController* board = PlayBoardController::GetSharedInstance();
  // The board's own state wins while there is one; otherwise the stored preference decides, and a
  // key that was never written counts as on.
  const bool isOn = board != nullptr
                        ? board->IsLevelBadgeOn()
                        : engine::Engine::Get().Preferences().GetInt(PlayBoardController::kLevelBadgeKey, 1) != 0;
  SetShown(_levelBadgeSelected, isOn);
}

void SettingUIController::OnLevelBadgeButton() {
  PlayButtonSound();
  if (PlayBoardController* board = PlayBoardController::GetSharedInstance()) {
    board->SetLevelBadgeOn(!board->IsLevelBadgeOn());
  } else {
    platform::PreferenceStore& store = engine::Engine::Get().Preferences();
    // Toggles the preference directly when no board can do it. The default of 1 must match the one
    // in ShowLevelBadgeMarker: with nothing stored the chips count as on, so the first press
    // stores 0.
    store.SetInt(PlayBoardController::kLevelBadgeKey, store.GetInt(PlayBoardController::kLevelBadgeKey, 1) != 0 ? 0 : 1);
  }
  ShowLevelBadgeMarker();
}

void SettingUIController::Hide() {
  // The panel is both deactivated and moved away; SetOnSettingUI reverses the two.
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

void SettingUIController::CloseUI() {
  Hide();
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &SettingUIController::BackButtonEvent));
}

void SettingUIController::BackButtonEvent() { CloseUI(); }

void SettingUIController::OnSfxButton() {
  // The sound is requested before the switch, so it is played under the old mute state: the press
  // that mutes effects still asks for its click while they are on.
  PlayButtonSound();
  AudioManager& audio = AudioManager::GetSharedInstance();
  audio.SetSfxMute(!audio.IsSfxMute());
  // Reads the state back from the audio manager, so the switch shows what is really in force.
  ShowSfxSwitch(audio.IsSfxMute());
}

void SettingUIController::OnBgmButton() {
  PlayButtonSound();
  AudioManager& audio = AudioManager::GetSharedInstance();
  audio.SetMute(!audio.IsBgmMute());
  ShowBgmSwitch(audio.IsBgmMute());
}

// This panel is not closed first, unlike for the tutorial, so it is still open when the transfer
// panel is shown.
void SettingUIController::OnTransferButton() {
  PlayButtonSound();
  if (TransferCodeUIController* panel = TransferCodeUIController::GetSharedInstance()) {
    panel->SetOnUI();
  } else {
    platform::LogWarning("SettingUIController: the play scene has no transfer code panel");
  }
}

void SettingUIController::OnLanguageButton() {
  PlayButtonSound();
  if (LanguageSettingUIController* chooser = LanguageSettingUIController::GetSharedInstance()) {
    chooser->SetOnUI();
  } else {
    platform::LogWarning("SettingUIController: the play scene has no language chooser");
  }
}

// Has three outcomes: a notice when no address is set, a mail program opened with a prepared mail,
// or a dialog with the address when opening fails.
void SettingUIController::OnHelpButton() {
  PlayButtonSound();
  const platform::DeviceInfo& device = engine::Engine::Get().Device();
  if (g_supportAddress.empty()) {
    platform::LogWarning("SettingUIController: no support address is set (--support-address); no mail is opened");
    ShowNotice("Setting_Help", "Setting_Help_None");
    return;
  }
  if (platform::OpenUrl(SupportMailUrl(g_supportAddress, device.operatingSystem, device.model, device.appVersion))) return;
  // No mail program took the mail: the player is shown where to write instead.
  platform::LogWarning("SettingUIController: the support mail could not be opened; its address is shown");
  PopupUIController* dialog = PopupUIController::SharedInstance();
  if (dialog == nullptr) return;
  // Calls the dialog directly, since ShowNotice would look the address up as a text id.
  dialog->SetOnPopupUI(LocalizationManager::GetSharedInstance().GetLocalizedString("Setting_Help"), g_supportAddress, "Button_OK",
                       VoidCallback());
}

void SettingUIController::OnTutorialButton() {
  // Closing first hides this panel and gives up its back button binding before the tutorial is
  // shown. It happens even if the scene has no tutorial, in which case just a warning is logged.
  CloseUI();
  PlayButtonSound();
  if (TutorialUIController* tutorial = TutorialUIController::GetSharedInstance()) {
    tutorial->SetOnTutorial();
  } else {
    platform::LogWarning("SettingUIController: the play scene has no tutorial panel");
  }
}

void SettingUIController::OnCloseButton() {
  PlayButtonSound();
  CloseUI();
}

void SettingUIController::OnSwipeButton() {
  PlayButtonSound();
  ChooseControl(kSwipeControl);
}

void SettingUIController::OnDirectionalButton() {
  PlayButtonSound();
  ChooseControl(kPadControl);
}

// Applies a choice at once and stores it. Type 2, the pad, marks the pad button, turns the
// session's input off, shows the on-screen controller and saves 2; type 1 does the opposite and
// saves 1.
void SettingUIController::ChooseControl(int controlType) {
  const bool isPad = controlType == kPadControl;
  ShowControlMarkers(controlType);
  if (PlaySessionLink* session = PlaySceneUIController::CurrentSession()) session->SetOnOffInput(!isPad);
  HudPanelRouter::Get().SetControllerVisible(isPad);
  // Without game data the choice still takes effect on screen but is not stored.
  if (GameDataManager* data = GameDataManager::GetSharedInstance()) data->SetController(controlType);
}

void SettingUIController::OnAchievementButton() {
  PlayButtonSound();
  platform::GamesService* games = g_games;
  if (games == nullptr) {
    platform::LogInfo("SettingUIController: no games service; achievements are not available");
    ShowNotice("Setting_Achievement", "Setting_Achievement_None");
    return;
  }
  // Captures the service pointer and not the panel, and ShowNotice is static, so the sign-in
  // callback can run it even after the panel has been destroyed.
  const auto show = [games] {
    if (games->ShowAchievements()) return;
    platform::LogInfo("SettingUIController: the games service has no achievements view");
    ShowNotice("Setting_Achievement", "Setting_Achievement_None");
  };
  // A signed-in player gets the view straight away; otherwise it waits for the sign-in's answer.
  if (games->IsSignedIn()) {
    show();
    return;
  }
  // A failed sign-in shows nothing, as for the leaderboard.
  games->Authenticate([show](bool success) {
    if (success) {
      show();
    } else {
      platform::LogInfo("SettingUIController: sign-in failed; achievements not shown");
    }
  });
}

}  // namespace glyphora
