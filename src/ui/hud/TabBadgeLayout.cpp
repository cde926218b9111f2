/*
 * Widens a badge until its translated word fits at full size. The word is filled in first, then
 * measured with the render backend, and the missing width is added to both the badge and the
 * word's box.
 */
#include "ui/hud/TabBadgeLayout.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "services/TextLocalizationController.h"

namespace glyphora {

float TabBadgeLayout::WordWidth(const engine::Text& label) {
  engine::Engine& engine = engine::Engine::Get();
  platform::RenderBackend* renderer = engine.Renderer();
  const int pixels = static_cast<int>(std::lround(label.Size()));
  if (renderer == nullptr || pixels <= 0 || label.GetText().empty()) return 0;
  const platform::FontId font = engine.GetResources().LoadFont(label.Font(), pixels);
  return font != 0 ? static_cast<float>(renderer->MeasureText(font, label.GetText()).width) : 0;
}

void TabBadgeLayout::FitToWord(engine::SceneObject& badge) {
  engine::SceneObject* word = badge.Find("Text");
  engine::Text* label = word != nullptr ? word->GetComponent<engine::Text>() : nullptr;
  if (label == nullptr) {
    platform::LogWarning("HUD: the badge \"" + badge.Path() + "\" has no word \"Text\"");
    return;
  }
  // The badge may not have been shown yet, and its word is filled when it first is.
  auto* localized = word->GetComponent<TextLocalizationController>();
  if (label->GetText().empty() && localized != nullptr && !localized->LocalizationId().empty()) {
    localized->SetLocalizationString(localized->LocalizationId());
  }
  engine::RectLayout& rect = badge.Rect();
  // A badge 60 wide with a word of 70 gives 70 + 16 - 60 = 26 to add. Repeating the call then
  // finds nothing missing, so the badge does not keep growing.
  const float grow = WordWidth(*label) + 2 * kEndRoom - rect.size.x;
  if (grow <= 0) return;
  // Widening happens around the pivot. With a pivot of 0.5, 26 extra units would push the right
  // edge out by 13, so the position moves 13 to the left.
  rect.size.x += grow;
  word->Rect().size.x += grow;
  // The right edge stays where it was.
  rect.anchoredPosition.x -= grow * (1 - rect.pivot.x);
}

}  // namespace glyphora
