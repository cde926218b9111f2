/*
 * Fills one dialog object with a title, text, captions and callbacks, shows it, and closes it on a
 * button press. OnCreated finds the parts and records the loaded layout; an opening closes a
 * dialog still showing, puts in the new contents, refits the panel to the text and pushes a
 * back-key handler. A button goes through Press, which runs the stored callback and then normally
 * SetOffPopupUI, the shared way out that also removes the handlers. Missing parts are logged in
 * OnCreated and skipped later, so pointers to them may be null.
 */
#include "ui/dialogs/PopupUIController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TextLayout.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "services/TextLocalizationController.h"
#include "ui/dialogs/AndroidBackButtonManager.h"

namespace glyphora {
namespace {

constexpr const char* kPopupSound = "Sounds/SFX/popup";
constexpr const char* kButtonSound = "Sounds/SFX/button";
// The panel grows at most this much for a long text (the canvas is 1334 units tall).
constexpr float kMaxGrowth = 700;

engine::SceneObject* FindObject(const engine::SceneObject& root, const std::string& path) {
  engine::SceneObject* found = root.Find(path);
  if (found == nullptr) platform::LogError("PopupUIController: missing \"" + root.Path() + "/" + path + "\"");
  return found;
}

// The log separates two failures: no object at the path, reported by FindObject, and an object
// without a T, reported here. Both give null.
template <class T>
T* FindPart(const engine::SceneObject& root, const std::string& path) {
  engine::SceneObject* object = FindObject(root, path);
  if (object == nullptr) return nullptr;
  T* part = object->GetComponent<T>();
  if (part == nullptr) platform::LogError("PopupUIController: \"" + object->Path() + "\" lacks a needed component");
  return part;
}

void SetActive(engine::Component* part, bool active) {
  if (part != nullptr) part->Owner().SetActive(active);
}

void SetLayoutPosition(engine::Component* part, engine::Vec2 position) {
  if (part != nullptr) part->Owner().SetLayoutPosition(position);
}

}  // namespace

PopupUIController* PopupUIController::_sharedInstance = nullptr;
// Static, so it can be set before a dialog exists and stays set when the dialog's object is
// destroyed.
VoidCallback PopupUIController::_leaveEvolveMode;

void PopupUIController::SetLeaveEvolveModeCallback(VoidCallback leaveEvolveMode) {
  _leaveEvolveMode = std::move(leaveEvolveMode);
}

void PopupUIController::OnCreated() {
  _sharedInstance = this;
  const engine::SceneObject& root = Owner();
  _uiAnchor = FindObject(root, "BackgroundImage");
  _titleText = FindPart<engine::Text>(root, "BackgroundImage/TitleText");
  _scriptText = FindPart<engine::Text>(root, "BackgroundImage/ScriptText");
  _noButton = FindPart<engine::Button>(root, "BackgroundImage/NoButton");
  _okButton = FindPart<engine::Button>(root, "BackgroundImage/YesButton");
  _divideLine = FindPart<engine::Image>(root, "BackgroundImage/DivideLine_V");
  _titleLocalization = FindPart<TextLocalizationController>(root, "BackgroundImage/TitleText");
  _scriptLocalization = FindPart<TextLocalizationController>(root, "BackgroundImage/ScriptText");
  _okCaption = FindPart<TextLocalizationController>(root, "BackgroundImage/YesButton/Text");
  _noCaption = FindPart<TextLocalizationController>(root, "BackgroundImage/NoButton/Text");
  // The values recorded from here on are the unstretched layout. FitScriptBox adds its growth to
  // them rather than to the current sizes, so repeated openings do not add up.
  if (_uiAnchor != nullptr) _basePanelHeight = _uiAnchor->Rect().size.y;
  if (_scriptText != nullptr) _baseScriptHeight = _scriptText->Owner().Rect().size.y;
  if (_titleText != nullptr) _baseTitleY = _titleText->Owner().LayoutPosition().y;
  for (const char* below : {"DivideLine_H", "DivideLine_V", "NoButton", "YesButton"}) {
    if (engine::SceneObject* object = _uiAnchor != nullptr ? _uiAnchor->Find(below) : nullptr) {
      _belowScript.emplace_back(object, object->LayoutPosition().y);
    }
  }
  if (_okButton != nullptr) _okButton->AddListener(*this, [this] { OnYesButton(); });
  if (_noButton != nullptr) _noButton->AddListener(*this, [this] { OnNoButton(); });
}

void PopupUIController::OnDestroyed() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void PopupUIController::OnStarted() {
  // A dialog opened before the scene started stays as it was opened.
  if (_openCount > 0) return;
  // With no dialog opened yet, the restart texts are put in place and the object is hidden.
  // SetOffPopupUI needs no prior opening, because removing an unlisted handler does nothing.
  if (_titleLocalization != nullptr) _titleLocalization->SetLocalizationString("Pop_Restart_Title");
  if (_scriptLocalization != nullptr) _scriptLocalization->SetLocalizationString("Pop_Restart_Text01");
  if (_okCaption != nullptr) _okCaption->SetLocalizationString("Pop_Restart_Yes");
  if (_noCaption != nullptr) _noCaption->SetLocalizationString("Pop_Restart_No");
  SetOffPopupUI();
}

void PopupUIController::SetOnPopupUI(const std::string& title, const std::string& script,
                                     const std::string& okButtonStringId, const std::string& noButtonStringId,
                                     VoidCallback okButtonCallback, VoidCallback noButtonCallback) {
  SetOnPopupUI(title, script, okButtonStringId, noButtonStringId, std::move(okButtonCallback),
               std::move(noButtonCallback), _defaultOkButtonColor, _defaultCancelButtonColor);
}

void PopupUIController::SetOnPopupUI(const std::string& title, const std::string& script,
                                     const std::string& okButtonStringId, const std::string& noButtonStringId,
                                     VoidCallback okButtonCallback, VoidCallback noButtonCallback,
                                     engine::Color okButtonColor, engine::Color cancelButtonColor) {
  _leaveEvolveMode();
  // Closing first takes the old dialog's handler off the stack and resets the panel position,
  // without running its callbacks. Otherwise the old handler would remain below the new one.
  if (_isShowing) SetOffPopupUI();
  AudioManager::GetSharedInstance().PlaySimpleSound(kPopupSound, 1, false);
  Show();
  _okButtonCallback = std::move(okButtonCallback);
  _cancelButtonCallback = std::move(noButtonCallback);
  if (_titleText != nullptr) _titleText->SetText(title);
  if (_scriptText != nullptr) _scriptText->SetText(script);
  SetActive(_okButton, true);
  SetActive(_noButton, true);
  // Where the panel and text box exist, FitScriptBox keeps this x but sets y again from the loaded
  // layout, so it has to run after this line.
  SetLayoutPosition(_okButton, kTwoButtonYesPosition);
  SetActive(_divideLine, true);
  SetCaption(_okCaption, okButtonStringId, okButtonColor);
  SetCaption(_noCaption, noButtonStringId, cancelButtonColor);
  FitScriptBox();
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &PopupUIController::BackButtonEvent));
}

// Unlike the two-button form, this one plays no popup sound and does not run _leaveEvolveMode. The
// no button is switched off, and _cancelButtonCallback keeps its earlier value.
void PopupUIController::SetOnPopupUI(const std::string& title, const std::string& script,
                                     const std::string& okButtonStringId, VoidCallback okButtonCallback) {
  if (_isShowing) SetOffPopupUI();
  Show();
  _okButtonCallback = std::move(okButtonCallback);
  if (_titleText != nullptr) _titleText->SetText(title);
  if (_scriptText != nullptr) _scriptText->SetText(script);
  SetActive(_okButton, true);
  SetLayoutPosition(_okButton, kOneButtonYesPosition);
  SetActive(_noButton, false);
  SetActive(_divideLine, false);
  SetCaption(_okCaption, okButtonStringId, _defaultOkButtonColor);
  FitScriptBox();
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &PopupUIController::SingleButtonBackButtonEvent));
}

void PopupUIController::Show() {
  Owner().SetActive(true);
  Owner().SetLocalPosition({0, 0, 0});
  _isShowing = true;
  ++_openCount;
}

void PopupUIController::SetCaption(TextLocalizationController* caption, const std::string& stringId,
                                   engine::Color color) {
  if (caption == nullptr) return;
  caption->SetLocalizationString(stringId);
  if (engine::Text* label = caption->Label()) label->SetColor(color);
}

void PopupUIController::SetOffPopupUI() {
  if (_uiAnchor != nullptr) _uiAnchor->SetLayoutPosition({0, 0});
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
  _isShowing = false;
  AndroidBackButtonManager& backButton = AndroidBackButtonManager::GetSharedInstance();
  // Either form may have been open, so both handlers are removed; the one that is not listed is
  // ignored.
  backButton.RemoveBackButtonEvent(VoidCallback::Bind(*this, &PopupUIController::BackButtonEvent));
  backButton.RemoveBackButtonEvent(VoidCallback::Bind(*this, &PopupUIController::SingleButtonBackButtonEvent));
}

void PopupUIController::SetPopUpPositionY(float pos) {
  // The shift lasts until SetOffPopupUI puts the panel back at 0. That also happens when a new
  // dialog replaces a showing one, so call this after opening.
  if (_uiAnchor != nullptr) _uiAnchor->SetLayoutPosition({0, pos});
}

void PopupUIController::BackButtonEvent() {
  AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
      VoidCallback::Bind(*this, &PopupUIController::BackButtonEvent));
}

void PopupUIController::SingleButtonBackButtonEvent() { SetOffPopupUI(); }

void PopupUIController::OnYesButton() { Press(_okButtonCallback); }

void PopupUIController::OnNoButton() { Press(_cancelButtonCallback); }

void PopupUIController::Press(const VoidCallback& callback) {
  AudioManager::GetSharedInstance().PlaySimpleSound(kButtonSound, 1, false);
  // Show raises _openCount and closing does not lower it. If the callback of dialog 3 opens
  // another, the count becomes 4, differs from 3, and the new dialog stays.
  const int pressedDialog = _openCount;
  // The callback runs while the dialog is still up. A callback that opens a new dialog keeps it
  // open: only the dialog that was pressed is closed.
  const VoidCallback run = callback;
  // A copy runs because the callback may open a dialog, which overwrites the member that the
  // parameter refers to.
  run();
  if (_openCount == pressedDialog) SetOffPopupUI();
}

float PopupUIController::ScriptOverflow() const {
  engine::Engine& engine = engine::Engine::Get();
  platform::RenderBackend* renderer = engine.Renderer();
  if (renderer == nullptr || _scriptText == nullptr || _scriptText->GetText().empty()) return 0;
  const int pixels = static_cast<int>(_scriptText->Size());
  const platform::FontId font = engine.GetResources().LoadFont(_scriptText->Font(), pixels);
  if (font == 0) return 0;
  // Wrapping depends on the box width, which FitScriptBox leaves alone, so growth from an earlier
  // dialog does not affect the result.
  const std::vector<std::string> lines =
      engine::WrapText(*renderer, font, _scriptText->GetText(), _scriptText->Owner().Rect().size.x, engine::WordBreak::Script);
  const float lineHeight = static_cast<float>(renderer->MeasureText(font, "Ag").height);
  // Five lines of 30 units against a base height of 100 give 150 - 100 = 50; two lines give 60 -
  // 100, which is raised to 0.
  return std::max(0.0f, static_cast<float>(lines.size()) * lineHeight - _baseScriptHeight);
}

void PopupUIController::FitScriptBox() {
  if (_uiAnchor == nullptr || _scriptText == nullptr) return;
  const float growth = std::min(ScriptOverflow(), kMaxGrowth);
  // With a growth of 50 the panel and text box gain 50, the title moves up 25 and the parts below
  // move down 25. An overflow of 900 counts as 700.
  _uiAnchor->Rect().size.y = _basePanelHeight + growth;
  _scriptText->Owner().Rect().size.y = _baseScriptHeight + growth;
  if (_titleText != nullptr) {
    _titleText->Owner().SetLayoutPosition({_titleText->Owner().LayoutPosition().x, _baseTitleY + growth / 2});
  }
  // x comes from the current position, so the yes button keeps its one-button or two-button place.
  for (const auto& [object, baseY] : _belowScript) object->SetLayoutPosition({object->LayoutPosition().x, baseY - growth / 2});
}

}  // namespace glyphora
