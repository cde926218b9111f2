#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/RenderBackend.h"

namespace engine {

// A text label inside its object's rect, in a font given by resource path ("Font/Roboto-Bold").
// Size is the font's pixel height on the reference canvas.
class Text final : public ComponentOf<Text> {
 public:
  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  const std::string& Font() const { return _font; }
  void SetFont(std::string font) { _font = std::move(font); }
  float Size() const { return _size; }
  void SetSize(float size) { _size = size; }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  platform::TextAlign Align() const { return _align; }
  void SetAlign(platform::TextAlign align) { _align = align; }
  bool IsRaycastTarget() const { return _raycast; }
  bool Wraps() const { return _wrap; }
  // Labels that share a fit group ("fitGroup" in the layout) are drawn at one size, so a grid
  // of buttons looks even: the largest at which every shown member fits its box, a wrapping
  // member on two lines where one is too short for it and its box has room for two. Size comes
  // before lines: a caption is not shrunk to spare its neighbour a second line.
  const std::string& FitGroup() const { return _fitGroup; }

  // The laid-out form of the text for the last box and starting font size it was fitted in.
  struct Layout {
    std::string text;
    int basePixels = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    bool wrap = false;
    std::string font;
    int pixels = 0;
    std::string lines;
  };
  Layout& CachedLayout() const { return _layout; }
  // The fit at the label's own size, for the size of its fit group.
  Layout& CachedOwnFit() const { return _ownFit; }

  void OnCreated() override;
  void Configure(const nlohmann::json& fields) override;

 private:
  std::string _text;
  std::string _font = "Font/Roboto-Bold";
  float _size = 32;
  Color _color;
  platform::TextAlign _align = platform::TextAlign::Center;
  bool _raycast = false;
  bool _wrap = true;
  std::string _fitGroup;
  mutable Layout _layout;
  mutable Layout _ownFit;
};

}  // namespace engine
