#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

using TextureId = int;  // 0 = none
using FontId = int;     // 0 = none

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Rgba&) const = default;
};

// A corner of a textured triangle: position in output pixels, texture coordinates 0 ... 1.
struct TexturedVertex {
  float x = 0, y = 0, u = 0, v = 0;
  bool operator==(const TexturedVertex&) const = default;
};

struct TextureSize {
  int width = 0;
  int height = 0;
};

enum class TextAlign { Left, Center, Right };

// Which renderer draws into a window: SDL's software renderer straight onto the window's
// surface, OpenGL, or the one that suits the machine.
enum class RendererChoice { Auto, Software, OpenGL };

// Drawing in output pixels, origin top left. Implemented by the SDL renderer (window or
// off-screen surface) and by a null backend that draws nothing (tests, benchmarks).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  virtual TextureSize OutputSize() const = 0;

  // Loads a PNG. Returns 0 and logs when it is missing or unreadable.
  virtual TextureId LoadTexture(const std::filesystem::path& file) = 0;
  // A hint that LoadTexture(file) follows soon: a backend may decode the picture ahead, away
  // from the frames (this default does nothing).
  virtual void PrefetchPicture(const std::filesystem::path& /*file*/) {}
  virtual TextureSize GetTextureSize(TextureId texture) const = 0;
  // A picture made at run time from RGBA bytes (rows from the top), released with
  // DestroyTexture. Returns 0 when the bytes do not match the size or the backend cannot make
  // pictures (this default).
  virtual TextureId CreateTextureFromPixels(const std::vector<std::uint8_t>& /*rgba*/, int /*width*/, int /*height*/) {
    return 0;
  }

  // Opens a font face (face index for collections) at a pixel size. Returns 0 and logs on failure.
  virtual FontId LoadFont(const std::filesystem::path& file, int faceIndex, int pixelSize) = 0;
  // Fonts tried, in order, for characters the label's font lacks.
  virtual void SetFallbackFonts(const std::vector<std::filesystem::path>& files) = 0;
  // Width and height in pixels of one line of UTF-8 text.
  virtual TextureSize MeasureText(FontId font, std::string_view utf8) = 0;
  // Draws text (may hold several lines separated by '\n') inside a box; lines are aligned
  // horizontally inside the box and the block is centred vertically.
  virtual void DrawText(FontId font, std::string_view utf8, const PixelRect& box, TextAlign align, Rgba color) = 0;

  virtual void BeginFrame(Rgba clearColor) = 0;
  // Whether the output keeps what was drawn after Present, so a frame may draw only the parts
  // that changed (BeginRegion) over the one before.
  virtual bool KeepsFrame() const { return false; }
  // Begins drawing one part of the frame on the output instead of all of it (where the output
  // keeps its frame): drawing is clipped to the region (within any clip set after), the region is
  // cleared, and the rest of the output keeps the frame before. Present shows the regions drawn
  // since the last one.
  virtual void BeginRegion(Rgba clearColor, const PixelRect& /*region*/) { BeginFrame(clearColor); }
  // Keeps what the output holds now as the base of later regions; false when it cannot.
  virtual bool KeepBase() { return false; }
  // In a region: puts the kept base back there instead of clearing it; false when none is kept
  // for an output of this size.
  virtual bool RestoreBase() { return false; }
  virtual void DropBase() {}
  // Draws part of a texture (source in texture pixels; empty source = whole) into dest, tinted.
  virtual void DrawTexture(TextureId texture, const PixelRect& source, const PixelRect& dest, Rgba tint,
                           float angleDegrees) = 0;
  virtual void FillRect(const PixelRect& dest, Rgba color) = 0;
  // Draws textured triangles (three vertices each), tinted. Backends without them draw nothing.
  virtual void DrawTriangles(TextureId /*texture*/, const std::vector<TexturedVertex>& /*vertices*/, Rgba /*tint*/) {}
  // Whether every pixel of the texture is opaque (false when not known).
  virtual bool IsOpaque(TextureId /*texture*/) const { return false; }
  virtual void SetClip(const PixelRect* clip) = 0;

  // Off-screen targets: draw into a texture instead of the output; 0 returns to the output.
  virtual TextureId CreateTarget(int width, int height) = 0;
  virtual void SetTarget(TextureId target) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;

  // Reads back the current target as RGBA bytes, row by row from the top.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // Carries out the drawing queued for the frame, so that Present only shows it.
  virtual void FinishDrawing() {}
  virtual void Present() = 0;
};

// Writes RGBA pixels as a PNG file. Returns false and logs on failure.
bool SavePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height);
// Writes RGB pixels (three bytes a pixel, rows from the top) as a 24-bit PNG file without alpha.
// Returns false and logs on failure.
bool SavePngRgb(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgb, int width, int height);

}  // namespace platform
