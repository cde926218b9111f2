#pragma once

#include <string>

#include "ArtParams.h"
#include "Canvas.h"

namespace artgen {

// Interface pieces: buttons, tabs, panels and their nine-slice frames, the direction pad,
// gauges and badges, the screenshot card frame, the logo and title, and the age icons.
// All share the interface palette: an ink outline, a darker lip below and a soft highlight.
class UiPainter {
 public:
  explicit UiPainter(const ArtParams& params) : params_(params) {}

  void RoundButton(Canvas& cv, const std::string& color) const;
  void WideButton(Canvas& cv, const std::string& color) const;
  void Tab(Canvas& cv, bool active) const;
  void Panel(Canvas& cv) const;
  void PanelHeader(Canvas& cv) const;
  void Overlay(Canvas& cv) const;
  void Divider(Canvas& cv, bool vertical) const;
  void Plate(Canvas& cv) const;
  void Gauge(Canvas& cv, bool fill) const;
  void CountBadge(Canvas& cv) const;
  // The chip at a building's front corner: the level's colour and its number, with one more
  // ring for every cycle of the colour list, so equal colours of far-apart levels differ.
  void LevelBadge(Canvas& cv, int level) const;
  void NotiDot(Canvas& cv) const;
  void NewBadge(Canvas& cv) const;
  void Selected(Canvas& cv) const;
  void Loading(Canvas& cv) const;
  void TabGlow(Canvas& cv) const;
  // Direction pad: the base and, per direction (0 Upper, 1 Left, 2 Right, 3 Lower, drawn on
  // the screen diagonals up-left, down-left, up-right, down-right), an arrow or its highlight.
  void PadBackground(Canvas& cv) const;
  void PadArrow(Canvas& cv, int direction, bool highlight) const;
  void CardFrame(Canvas& cv) const;
  void MakerLogo(Canvas& cv) const;
  void Title(Canvas& cv) const;
  // The home-screen icon of the browser version: a wonder on its tile on a rounded sky square
  // (square canvas; the corners stay clear for the phone's own mask).
  void AppIcon(Canvas& cv) const;
  void AgeIcon(Canvas& cv, int age) const;
  void TutorialSwipe(Canvas& cv) const;
  // The hand drawing a swipe, its raised fingertip at `tip`.
  void TutorialHand(Canvas& cv, Point tip) const;
  void RateStars(Canvas& cv) const;

  // Nine-slice borders written beside the pictures, [left, bottom, right, top] in pixels.
  static std::string BorderMeta(int left, int bottom, int right, int top);

 private:
  Color Ui(const std::string& name) const { return params_.ui.Get(name); }
  // A raised rounded shape: lip, body with gradient, highlight, ink outline.
  void Raised(const Canvas& cv, double x, double y, double w, double h, double r, const Color& c) const;

  const ArtParams& params_;
};

}  // namespace artgen
