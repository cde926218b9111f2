#pragma once
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/RenderBackend.h"

namespace platform {

// A renderer that draws nothing, for tests, benchmarks and headless runs. Pictures are checked and
// sized from their PNG header; text is measured with a fixed estimate per character. Read-back
// gives the clear colour (output) or transparent pixels (targets).
class NullRenderBackend final : public RenderBackend {
 public:
  static constexpr float kCharacterWidth = 0.55f;  // times the pixel size
  static constexpr float kLineHeight = 1.2f;       // times the pixel size

  explicit NullRenderBackend(int width = 750, int height = 1334) : _output{width, height} {}

  TextureSize OutputSize() const override { return _output; }
  void SetOutputSize(int width, int height) { _output = {width, height}; }

  TextureId LoadTexture(const std::filesystem::path& file) override;
  TextureSize GetTextureSize(TextureId texture) const override;
  TextureId CreateTextureFromPixels(const std::vector<std::uint8_t>& rgba, int width, int height) override;

  FontId LoadFont(const std::filesystem::path& file, int faceIndex, int pixelSize) override;
  void SetFallbackFonts(const std::vector<std::filesystem::path>& files) override {}
  TextureSize MeasureText(FontId font, std::string_view utf8) override;
  void DrawText(FontId font, std::string_view utf8, const PixelRect& box, TextAlign align, Rgba color) override {}

  void BeginFrame(Rgba clearColor) override;
  void DrawTexture(TextureId texture, const PixelRect& source, const PixelRect& dest, Rgba tint,
                   float angleDegrees) override {}
  void FillRect(const PixelRect& dest, Rgba color) override {}
  void SetClip(const PixelRect* clip) override {}

  TextureId CreateTarget(int width, int height) override;
  void SetTarget(TextureId target) override;
  void DestroyTexture(TextureId texture) override;

  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  void Present() override {}

  TextureId CurrentTarget() const { return _target; }

 private:
  struct Texture {
    TextureSize size;
    bool isTarget = false;
  };

  TextureSize _output;
  std::unordered_map<TextureId, Texture> _textures;
  std::map<std::tuple<std::string, int, int>, FontId> _fontIds;
  std::unordered_map<FontId, int> _fontSizes;
  TextureId _nextTexture = 1;
  FontId _nextFont = 1;
  TextureId _target = 0;
  Rgba _clearColor{0, 0, 0, 1};
};

}  // namespace platform
