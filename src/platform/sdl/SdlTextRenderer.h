#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/RenderBackend.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextLineCache.h"

namespace platform {

// Text for the SDL renderer: fonts opened once per (file, face, size), characters the label's
// font lacks taken from the fallback fonts in order, each line rendered once into a texture
// in its colour (only the opacity is applied when drawn) and kept in a bounded cache.
class SdlTextRenderer {
 public:
  static constexpr std::size_t kCachedLines = 512;

  explicit SdlTextRenderer(SDL_Renderer* renderer);
  ~SdlTextRenderer();
  SdlTextRenderer(const SdlTextRenderer&) = delete;
  SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

  FontId LoadFont(const std::filesystem::path& file, int faceIndex, int pixelSize);
  void SetFallbackFonts(const std::vector<std::filesystem::path>& files);
  // Size of the whole block (lines separated by '\n'), as Draw lays it out.
  TextureSize Measure(FontId font, std::string_view utf8);
  void Draw(FontId font, std::string_view utf8, const PixelRect& box, TextAlign align, Rgba color);

  std::size_t CachedLines() const { return _cache.Size(); }

 private:
  struct Run {
    TTF_Font* font = nullptr;
    std::string text;
    int width = 0;
    int top = 0;  // offset from the line's top that puts the run on the shared baseline
  };
  struct LineLayout {
    std::vector<Run> runs;
    int width = 0;
    int height = 0;
  };

  FontId Open(const std::filesystem::path& file, int faceIndex, int pixelSize);
  TTF_Font* FontOf(FontId font) const;
  std::vector<TTF_Font*> FontsFor(FontId font);
  LineLayout Layout(FontId font, std::string_view line);
  static std::string ColouredKey(std::string_view line, SDL_Color colour);
  const CachedLine* Rendered(FontId font, std::string_view line, SDL_Color colour);
  TextureSize LineSize(FontId font, std::string_view line);
  TextureSize BlockSize(FontId font, const std::vector<TextureSize>& lines) const;
  int LineAdvance(FontId font, int lineHeight) const;

  SDL_Renderer* _renderer;
  std::map<std::tuple<std::string, int, int>, FontId> _fontIds;  // 0 = failed to open, not retried
  struct LoadedFont {
    FontHandle handle;
    int pixelSize = 0;
  };
  std::unordered_map<FontId, LoadedFont> _fonts;
  std::vector<std::filesystem::path> _fallbackFiles;
  FontId _nextFont = 1;
  TextLineCache _cache{kCachedLines};
};

}  // namespace platform
