#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/RenderBackend.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextLineCache.h"

namespace platform {

// Text for the SDL renderer: characters the label's font lacks taken from the fallback fonts in
// order, each line rendered once into a texture in its colour (only the opacity is applied when
// drawn) and kept in a bounded cache.
//
// Each face of a font file is opened once and measures text at whatever size is asked (fitting
// a label tries size after size); a face is opened again at a size only once a line is drawn at
// that size, and kept, so drawing keeps its glyphs. A fallback face is opened only when a line
// has a character the fonts before it lack.
class SdlTextRenderer {
 public:
  static constexpr std::size_t kCachedLines = 512;
  // Blocks measured and kept: fitting and wrapping a label measure the same texts frame after
  // frame. Past this many the kept sizes are let go together.
  static constexpr std::size_t kMeasuredBlocks = 4096;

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

  // A face of a font file, opened once; it measures at the size last set on it.
  struct Face {
    std::string file;
    int index = 0;
    FontHandle measuring;
    int measuringSize = 0;
  };
  struct LoadedFont {
    Face* face = nullptr;
    int pixelSize = 0;
  };
  enum class Use { Measuring, Drawing };

  // A face of a file at a size, read from the file's bytes in memory (read once).
  FontHandle OpenFace(const std::string& file, int pixelSize, int faceIndex);
  // The face of a file, opened at first use; null when it cannot be opened (logged once).
  Face* FaceOf(const std::filesystem::path& file, int faceIndex, int pixelSize);
  const LoadedFont* Find(FontId font) const;
  // A face at a size: the face opened at that size for drawing (opened now if need be), or for
  // measuring that one when open, else the face's measuring font set to the size.
  TTF_Font* Sized(Face& face, int pixelSize, Use use);
  TTF_Font* Sized(FontId font, Use use);
  // The fallback files a label's line may take characters from: those other than its own face.
  std::vector<const std::filesystem::path*> FallbacksFor(const Face& label) const;
  LineLayout Layout(FontId font, std::string_view line, Use use);
  static std::string ColouredKey(std::string_view line, SDL_Color colour);
  const CachedLine* Rendered(FontId font, std::string_view line, SDL_Color colour);
  // The font's id as bytes, then the text.
  static std::string MeasuredKey(FontId font, std::string_view utf8);
  TextureSize LineSize(FontId font, std::string_view line);
  TextureSize BlockSize(FontId font, const std::vector<TextureSize>& lines);
  int LineAdvance(FontId font, int lineHeight);
  int FontHeight(FontId font);

  SDL_Renderer* _renderer;
  std::map<std::tuple<std::string, int, int>, FontId> _fontIds;  // 0 = failed to open, not retried
  // The bytes of each font file opened (empty when it could not be read); they outlive its faces.
  std::map<std::string, std::vector<unsigned char>> _fontFiles;
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> _faces;  // null = failed to open
  std::unordered_map<FontId, LoadedFont> _fonts;
  std::map<std::pair<const Face*, int>, FontHandle> _drawing;  // faces opened at a drawn size
  std::vector<std::filesystem::path> _fallbackFiles;
  FontId _nextFont = 1;
  TextLineCache _cache{kCachedLines};
  std::unordered_map<std::string, TextureSize> _measured;  // by MeasuredKey
};

}  // namespace platform
