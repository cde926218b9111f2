#pragma once
#include <utility>
#include <vector>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/dialogs/VoidCallback.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace glyphora {

class TextLocalizationController;

// The one generic dialog of the play scene: a title, a text and either two buttons (yes / no)
// or one, each with an optional callback. Titles and texts come translated; button captions
// come as text ids. Parts, found under its object when it is created: "BackgroundImage" (the
// panel) with "TitleText", "ScriptText", "NoButton", "YesButton" (each button's caption is its
// child "Text") and "DivideLine_V".
class PopupUIController final : public engine::ComponentOf<PopupUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{5000, 0, 0};
  static constexpr engine::Vec2 kTwoButtonYesPosition{133, -122};
  static constexpr engine::Vec2 kOneButtonYesPosition{0, -122};

  static PopupUIController* SharedInstance() { return _sharedInstance; }
  // What the two-button form runs first to leave the magic-wand mode; the play session sets it.
  static void SetLeaveEvolveModeCallback(VoidCallback leaveEvolveMode);

  // The two-button dialog with the default caption colours.
  void SetOnPopupUI(const std::string& title, const std::string& script, const std::string& okButtonStringId,
                    const std::string& noButtonStringId, VoidCallback okButtonCallback, VoidCallback noButtonCallback);
  void SetOnPopupUI(const std::string& title, const std::string& script, const std::string& okButtonStringId,
                    const std::string& noButtonStringId, VoidCallback okButtonCallback, VoidCallback noButtonCallback,
                    engine::Color okButtonColor, engine::Color cancelButtonColor);
  // The one-button dialog.
  void SetOnPopupUI(const std::string& title, const std::string& script, const std::string& okButtonStringId,
                    VoidCallback okButtonCallback);
  // Closes the dialog without running a callback.
  void SetOffPopupUI();
  void SetPopUpPositionY(float pos);

  // Back key on the two-button dialog: swallowed, the dialog stays.
  void BackButtonEvent();
  // Back key on the one-button dialog: closes it without its callback.
  void SingleButtonBackButtonEvent();

  bool IsShowing() const { return _isShowing; }

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void Show();
  void OnYesButton();
  void OnNoButton();
  void Press(const VoidCallback& callback);
  void SetCaption(TextLocalizationController* caption, const std::string& stringId, engine::Color color);
  // Grows the panel and the text's box so the text fits at its own size when wrapped, rather
  // than being drawn smaller; the title moves up and the buttons down by the same amount.
  void FitScriptBox();
  // How much taller than the layout's box the wrapped text is, in canvas units (0: it fits).
  float ScriptOverflow() const;

  static PopupUIController* _sharedInstance;
  static VoidCallback _leaveEvolveMode;

  engine::SceneObject* _uiAnchor = nullptr;
  engine::Text* _titleText = nullptr;
  engine::Text* _scriptText = nullptr;
  engine::Button* _noButton = nullptr;
  engine::Button* _okButton = nullptr;
  engine::Image* _divideLine = nullptr;
  TextLocalizationController* _titleLocalization = nullptr;
  TextLocalizationController* _scriptLocalization = nullptr;
  TextLocalizationController* _okCaption = nullptr;
  TextLocalizationController* _noCaption = nullptr;
  VoidCallback _okButtonCallback;
  VoidCallback _cancelButtonCallback;
  engine::Color _defaultOkButtonColor{55.0f / 255, 168.0f / 255, 233.0f / 255, 1};
  engine::Color _defaultCancelButtonColor{242.0f / 255, 108.0f / 255, 79.0f / 255, 1};
  // The layout as loaded, which FitScriptBox grows from.
  float _basePanelHeight = 0;
  float _baseScriptHeight = 0;
  float _baseTitleY = 0;
  std::vector<std::pair<engine::SceneObject*, float>> _belowScript;  // objects and their base y
  bool _isShowing = false;
  // Counts openings, so a button press closes only the dialog that was pressed.
  int _openCount = 0;
};

}  // namespace glyphora
