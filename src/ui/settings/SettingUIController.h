#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace platform {
class GamesService;
}

namespace glyphora {

class SpriteChangeController;
class TextLocalizationController;

// The settings panel: version line, sound-effect and music switches, the language chooser,
// support mail, tutorial, control type (swipe or on-screen pad), the level chips on the
// buildings, the games service's achievements and the transfer code panel. Its parts are found under "BackgroundImage/" when it is created; the panel
// object's own picture switcher shows the backdrop of the age being played. Fills the HUD's
// settings slot while it lives.
class SettingUIController final : public engine::ComponentOf<SettingUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};
  static constexpr int kSwipeControl = 1;
  static constexpr int kPadControl = 2;
  static constexpr std::string_view kMailSubject = "[Glyphora] Player Support Request";

  static SettingUIController* GetSharedInstance() { return _sharedInstance; }

  // The platform games service behind the achievements button. Where there is none, or it has
  // no achievements view of its own, the button says so in the one-button dialog.
  static void SetGamesService(platform::GamesService* games);
  // The support mail's address (a setting of the build or the command line; none by default).
  // Without one the support button says so in the one-button dialog instead of opening a mail.
  static void SetSupportAddress(std::string address);
  static const std::string& SupportAddress();

  void SetOnSettingUI();
  void CloseUI();
  void BackButtonEvent();
  bool IsShown() const;

  // URL escaping with spaces as "%20": form escaping (space = "+"), then every "+" = "%20".
  static std::string EscapeURL(std::string_view url);
  // The support mail's mailto: URL with the device description in its body.
  static std::string SupportMailUrl(std::string_view address, std::string_view operatingSystem,
                                    std::string_view model, std::string_view version);

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void BindButtons();
  void ShowSwitches();
  void ShowSfxSwitch(bool isMute);
  void ShowBgmSwitch(bool isMute);
  void ShowControlMarkers(int controlType);
  void Hide();

  void OnSfxButton();
  void OnBgmButton();
  void OnLanguageButton();
  void OnHelpButton();
  void OnTutorialButton();
  void OnCloseButton();
  void OnSwipeButton();
  void OnDirectionalButton();
  void OnAchievementButton();
  // The one-button dialog with the translations of `titleId` and `textId`.
  static void ShowNotice(const char* titleId, const char* textId);
  void OnLevelBadgeButton();
  void OnTransferButton();
  void ShowLevelBadgeMarker();
  void ChooseControl(int controlType);

  static SettingUIController* _sharedInstance;

  engine::Text* _versionText = nullptr;
  engine::Button* _sfxButton = nullptr;
  engine::Button* _bgmButton = nullptr;
  engine::Button* _languageButton = nullptr;
  engine::Button* _helpButton = nullptr;
  engine::Button* _tutorialButton = nullptr;
  engine::Button* _closeButton = nullptr;
  engine::Button* _achievementButton = nullptr;
  engine::Button* _swipeButton = nullptr;
  engine::SceneObject* _swipeButtonSelected = nullptr;
  engine::Button* _directionalButton = nullptr;
  engine::SceneObject* _directionalButtonSelected = nullptr;
  engine::Button* _levelBadgeButton = nullptr;
  engine::SceneObject* _levelBadgeSelected = nullptr;
  engine::Button* _transferButton = nullptr;
  SpriteChangeController* _sfxIcon = nullptr;
  SpriteChangeController* _bgmIcon = nullptr;
  TextLocalizationController* _sfxLabel = nullptr;
  TextLocalizationController* _bgmLabel = nullptr;
  TextLocalizationController* _languageLabel = nullptr;
  SpriteChangeController* _backdrop = nullptr;
  bool _shownBeforeStart = false;
};

}  // namespace glyphora
