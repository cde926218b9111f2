#pragma once

#include <string>
#include <vector>

#include "ArtParams.h"
#include "Canvas.h"

namespace artgen {

// Square icons: the four item icons (coloured discs with a white emblem) and the small glyph
// icons (white with an ink outline, for use on coloured buttons; a few are coloured: lock,
// check, star, trophy, calendar).
class IconPainter {
 public:
  explicit IconPainter(const ArtParams& params) : params_(params) {}

  // Names accepted by Paint, in the order they are listed.
  static const std::vector<std::string>& ItemIcons();
  static const std::vector<std::string>& GlyphIcons();
  // False for an unknown name.
  bool Paint(Canvas& cv, const std::string& name) const;

 private:
  Color Ui(const std::string& name) const { return params_.ui.Get(name); }
  void Disc(const Canvas& cv, const Color& c) const;
  // Strokes the current path twice: a wide ink line and a white one on top.
  void InkLine(const Canvas& cv, double width) const;
  // Fills the current path white (or `fill`) with an ink outline.
  void InkFill(const Canvas& cv, const Color& fill, double outline) const;
  void DrawGlyph(const Canvas& cv, const std::string& name) const;

  const ArtParams& params_;
};

}  // namespace artgen
