/*
 * Records drawing calls as plain data and replays them in order on a renderer. Each Add method
 * appends one command and sets only the fields its kind uses; the others keep their defaults, so
 * equal calls compare equal. Clips are commands too, and apply to what follows them until lifted.
 */
#include "engine/DrawList.h"

namespace engine {

void DrawList::Clear(platform::Rgba background) {
  _background = background;
  // The vector keeps its capacity, so a reused list need not allocate its command storage again.
  _commands.clear();
}

void DrawList::AddTexture(platform::TextureId texture, const platform::PixelRect& source,
                          const platform::PixelRect& dest, platform::Rgba tint, float angle) {
  DrawCommand& c = _commands.emplace_back();
  c.kind = DrawCommand::Kind::Texture;
  c.texture = texture;
  c.source = source;
  c.dest = dest;
  c.color = tint;
  c.angle = angle;
}

void DrawList::AddFill(const platform::PixelRect& dest, platform::Rgba color) {
  DrawCommand& c = _commands.emplace_back();
  c.kind = DrawCommand::Kind::Fill;
  c.dest = dest;
  c.color = color;
}

void DrawList::AddText(platform::FontId font, std::string text, const platform::PixelRect& box,
                       platform::TextAlign align, platform::Rgba color) {
  DrawCommand& c = _commands.emplace_back();
  c.kind = DrawCommand::Kind::Text;
  c.font = font;
  c.text = std::move(text);
  c.dest = box;
  c.align = align;
  c.color = color;
}

void DrawList::AddTriangles(platform::TextureId texture, std::vector<platform::TexturedVertex> vertices,
                            platform::Rgba tint) {
  DrawCommand& c = _commands.emplace_back();
  c.kind = DrawCommand::Kind::Triangles;
  c.texture = texture;
  c.vertices = std::move(vertices);
  c.color = tint;
}

void DrawList::Append(const DrawList& other) {
  // Only commands are taken over; this list keeps its own background. The other list must not be
  // this one, as a vector cannot insert a range of itself.
  _commands.insert(_commands.end(), other._commands.begin(), other._commands.end());
}

void DrawList::AddClip(const platform::PixelRect& clip) {
  DrawCommand& c = _commands.emplace_back();
  c.kind = DrawCommand::Kind::Clip;
  c.dest = clip;
}

void DrawList::ClearClip() {
  if (!_commands.empty() && _commands.back().kind == DrawCommand::Kind::Clip) {
    _commands.pop_back();  // a clip around nothing
    return;
  }
  _commands.emplace_back().kind = DrawCommand::Kind::NoClip;
}

void DrawList::Run(const DrawCommand& c, platform::RenderBackend& renderer) {
  switch (c.kind) {
    case DrawCommand::Kind::Texture: renderer.DrawTexture(c.texture, c.source, c.dest, c.color, c.angle); break;
    case DrawCommand::Kind::Fill: renderer.FillRect(c.dest, c.color); break;
    case DrawCommand::Kind::Text: renderer.DrawText(c.font, c.text, c.dest, c.align, c.color); break;
    case DrawCommand::Kind::Triangles: renderer.DrawTriangles(c.texture, c.vertices, c.color); break;
    case DrawCommand::Kind::Clip:
    // Clipping is state that spans commands, so Execute handles it and Run ignores it.
    case DrawCommand::Kind::NoClip: break;
  }
}

void DrawList::Execute(platform::RenderBackend& renderer, std::size_t first) const {
  bool clipped = false;
  // Commands before the first index are skipped entirely, including a clip set there. An index
  // past the end draws nothing.
  for (std::size_t i = first; i < _commands.size(); ++i) {
    const DrawCommand& c = _commands[i];
    if (c.kind == DrawCommand::Kind::Clip || c.kind == DrawCommand::Kind::NoClip) {
      clipped = c.kind == DrawCommand::Kind::Clip;
      renderer.SetClip(clipped ? &c.dest : nullptr);
    } else {
      Run(c, renderer);
    }
  }
  // A list that ends inside a clip would otherwise leave it in force for whatever is drawn next.
  if (clipped) renderer.SetClip(nullptr);
}

void DrawList::DrawFrame(platform::RenderBackend& renderer) const {
  // The background is applied here and not in Execute, which can therefore draw over existing
  // content.
  renderer.BeginFrame(_background);
  Execute(renderer);
}

}  // namespace engine
