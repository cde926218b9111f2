#pragma once

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace glyphora {

// The "new" badge on a side tab: a picture with the translated word on it ("Text"). The layout
// sizes the badge for a short word; a longer one (French "NOUVEAU") would be shrunk to fit that
// box, so the badge widens to its word at the word's own size instead. It grows towards the
// screen's middle (its right edge, at the tab's edge, stays) and never narrows below the layout.
class TabBadgeLayout {
 public:
  // Canvas units kept between the word and each rounded end of a widened badge.
  static constexpr float kEndRoom = 8.0f;

  // Fills the badge's word in the current language (if it is not filled yet) and widens the
  // badge and the word's box to it.
  static void FitToWord(engine::SceneObject& badge);

 private:
  // The width of the label's text on one line at its own size, in canvas units; 0 without a
  // renderer or font.
  static float WordWidth(const engine::Text& label);
};

}  // namespace glyphora
