#pragma once
#include <string>
#include <vector>

#include "platform/RenderBackend.h"

namespace engine {

// One drawing call of a frame, recorded so that a frame can be compared with the one before.
struct DrawCommand {
  enum class Kind { Texture, Fill, Text, Clip, NoClip, Triangles };
  Kind kind = Kind::Texture;
  platform::TextureId texture = 0;
  platform::FontId font = 0;
  platform::PixelRect source;
  platform::PixelRect dest;  // the text box for text, the clip rectangle for a clip
  platform::Rgba color;
  float angle = 0;
  platform::TextAlign align = platform::TextAlign::Left;
  std::string text;
  std::vector<platform::TexturedVertex> vertices;  // triangles

  bool operator==(const DrawCommand&) const = default;
};

// The drawing calls of one frame, in order, and the clear colour under them.
class DrawList {
 public:
  void Clear(platform::Rgba background);
  void AddTexture(platform::TextureId texture, const platform::PixelRect& source, const platform::PixelRect& dest,
                  platform::Rgba tint, float angle);
  void AddFill(const platform::PixelRect& dest, platform::Rgba color);
  void AddText(platform::FontId font, std::string text, const platform::PixelRect& box, platform::TextAlign align,
               platform::Rgba color);
  void AddTriangles(platform::TextureId texture, std::vector<platform::TexturedVertex> vertices, platform::Rgba tint);
  // Clips what follows to `clip`; ClearClip lifts it.
  void AddClip(const platform::PixelRect& clip);
  void ClearClip();

  // The commands of `other` after these.
  void Append(const DrawList& other);

  // Draws the commands from `first` on onto the current target (the clip is lifted at the end).
  void Execute(platform::RenderBackend& renderer, std::size_t first = 0) const;
  // Clears the output and draws the commands.
  void DrawFrame(platform::RenderBackend& renderer) const;
  // Draws one drawing call (not a clip) onto the current target.
  static void Run(const DrawCommand& command, platform::RenderBackend& renderer);

  const std::vector<DrawCommand>& Commands() const { return _commands; }
  platform::Rgba Background() const { return _background; }
  bool operator==(const DrawList&) const = default;

 private:
  platform::Rgba _background;
  std::vector<DrawCommand> _commands;
};

}  // namespace engine
