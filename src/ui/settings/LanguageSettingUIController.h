#pragma once
#include <array>

#include "data/Constants_Glyphora.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class Image;
class ScrollView;
class SceneObject;
}  // namespace engine

namespace glyphora {

class SpriteChangeController;
class TextLocalizationController;

// The language chooser: fourteen buttons "BackgroundImage/Scroll View/Viewport/Content/
// LanguageButton<k>" in a vertical list. Choosing one keeps the board for the next start, loads
// that language and reloads the play scene. Opened from the settings panel, which stays beneath.
class LanguageSettingUIController final : public engine::ComponentOf<LanguageSettingUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};
  static constexpr int kLanguageCount = Constants_Glyphora::_languageCount;
  static constexpr engine::Vec2 kMarkerOffset{8.5f, 3.5f};
  static constexpr float kListTop = 85;
  static constexpr float kViewSpan = 410;

  static LanguageSettingUIController* GetSharedInstance() { return _sharedInstance; }

  void SetOnUI();
  void CloseUI();
  void BackButtonEvent();
  bool IsShown() const;

  // The list's vertical position that brings a button at anchored y `buttonY` into view.
  static float ScrollPositionFor(float buttonY, float contentHeight);

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void Hide();
  void PlaceMarker(int language);
  static void NameButton(engine::Button& button, int language);
  void ChooseLanguage(int language);
  void OnCloseButton();

  static LanguageSettingUIController* _sharedInstance;

  TextLocalizationController* _titleText = nullptr;
  std::array<engine::Button*, kLanguageCount> _languageButton{};
  engine::Button* _closeButton = nullptr;
  engine::Image* _selectedImage = nullptr;
  engine::ScrollView* _scrollRect = nullptr;
  SpriteChangeController* _backdrop = nullptr;
  bool _shownBeforeStart = false;
};

}  // namespace glyphora
