/*
 * Turns a merge into a short-lived label on the canvas. OnCreated finds and hides the template;
 * Show clones it, places the clone over the building and starts Rise, which moves and fades that
 * clone and finally destroys it. Each label has its own routine, so several can be in the air
 * together.
 */
#include "board/MergePointsPopup.h"

#include <algorithm>
#include <string>

#include "engine/CanvasMapping.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "platform/Log.h"

namespace glyphora {

MergePointsPopup* MergePointsPopup::_sharedInstance = nullptr;

void MergePointsPopup::OnCreated() {
  _sharedInstance = this;
  _template = Owner().Find("MergePoints");
  if (_template == nullptr || _template->GetComponent<engine::Image>() == nullptr || _template->Find("Text") == nullptr ||
      _template->Find("Text")->GetComponent<engine::Text>() == nullptr) {
    platform::LogWarning("MergePointsPopup: \"" + Owner().Path() + "/MergePoints\" needs a plate and a \"Text\" label");
    // A null template turns Show into a no-op, so the checks made above need not be repeated for
    // each clone.
    _template = nullptr;
    return;
  }
  _template->SetActive(false);
}

void MergePointsPopup::OnDestroyed() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void MergePointsPopup::Show(const engine::SceneObject& building, int points) {
  if (_template == nullptr || points <= 0) return;
  engine::Engine& engine = engine::Engine::Get();
  // Where the building stands on the screen, in the canvas units of this label's canvas.
  const engine::Vec2 screenSize = engine.ScreenSize();
  const engine::Vec2 onScreen = engine.MainCamera().WorldToScreen(building.WorldPosition(), screenSize);
  const engine::Vec2 onCanvas = engine::CanvasMapping::ForScreen(screenSize).ToCanvas(onScreen);
  engine::SceneObject& label = engine.Clone(*_template, &Owner());
  label.Find("Text")->GetComponent<engine::Text>()->SetText("+" + std::to_string(points));
  label.SetLayoutPosition({onCanvas.x, onCanvas.y + kStartAboveFoot});
  label.SetActive(true);
  // The routine outlives this call by many frames, so it gets a handle that can be tested instead
  // of a bare reference.
  StartRoutine(Rise(engine::MakeHandle(&label)));
}

engine::Routine MergePointsPopup::Rise(engine::Handle<engine::SceneObject> label) {
  engine::Engine& engine = engine::Engine::Get();
  const engine::Vec2 start = label->LayoutPosition();
  engine::Image* plate = label->GetComponent<engine::Image>();
  engine::Text* text = label->Find("Text")->GetComponent<engine::Text>();
  engine::Color plateColor = plate->GetColor();
  engine::Color textColor = text->GetColor();
  const float plateOpacity = plateColor.a;
  const float textOpacity = textColor.a;
  for (float elapsed = 0; elapsed < kRiseSeconds; elapsed += engine.GetTime().DeltaTime()) {
    // The label may have been destroyed during the wait, and plate and text with it, so this test
    // comes before they are used.
    if (!label) co_return;
    // At t = 0.5 the label has risen 70 x 0.75 = 52.5 units and is still at full opacity; at t =
    // 0.75 it is at about 65.6 units and half faded.
    const float t = elapsed / kRiseSeconds;
    // Quick at first, slowing as it rises; fades out over the second half.
    label->SetLayoutPosition({start.x, start.y + kRiseCanvasUnits * (1 - (1 - t) * (1 - t))});
    const float fade = std::clamp(2 - 2 * t, 0.0f, 1.0f);
    plateColor.a = plateOpacity * fade;
    textColor.a = textOpacity * fade;
    plate->SetColor(plateColor);
    text->SetColor(textColor);
    co_await engine::NextFrame();
  }
  if (engine::SceneObject* done = label.Get()) engine.Destroy(*done);
}

}  // namespace glyphora
