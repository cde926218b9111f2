/*
 * Keeps the bookkeeping of a renderer, namely ids, sizes, the current target and the clear colour,
 * without holding any pixels. Loaded pictures, pixel pictures and targets share one table and one
 * id counter, with 0 reserved for failure or, as a target, for the output. ReadPixels makes up a
 * uniform picture from the state that BeginFrame and SetTarget left behind.
 */
#include "platform/headless/NullRenderBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>

#include "platform/Log.h"
#include "platform/PngSize.h"

namespace platform {
namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3 A9,
// counts once.
int CodePoints(std::string_view utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Clamps first so the result fits a byte; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

TextureId NullRenderBackend::LoadTexture(const std::filesystem::path& file) {
  const std::optional<TextureSize> size = ReadPngSize(file);
  if (!size) {
    LogWarning("render: cannot load picture " + file.string() + ": missing or not a PNG");
    return 0;
  }
  const TextureId id = _nextTexture++;
  _textures.emplace(id, Texture{*size, false});
  return id;
}

TextureSize NullRenderBackend::GetTextureSize(TextureId texture) const {
  const auto it = _textures.find(texture);
  return it == _textures.end() ? TextureSize{} : it->second.size;
}

TextureId NullRenderBackend::CreateTextureFromPixels(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // The sides are tested before the product, since a negative one would turn into a huge size_t.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    LogWarning("render: " + std::to_string(rgba.size()) + " bytes are not a " + std::to_string(width) + " x " +
               std::to_string(height) + " RGBA picture");
    return 0;
  }
  const TextureId id = _nextTexture++;
  _textures.emplace(id, Texture{{width, height}, false});
  return id;
}

FontId NullRenderBackend::LoadFont(const std::filesystem::path& file, int faceIndex, int pixelSize) {
  const auto key = std::make_tuple(file.string(), faceIndex, pixelSize);
  // The same file, face and size give the same id again. Failures are not remembered, so a font
  // that appears later can still be loaded.
  if (const auto it = _fontIds.find(key); it != _fontIds.end()) return it->second;
  std::error_code error;
  if (pixelSize <= 0 || !std::filesystem::is_regular_file(file, error)) {
    LogWarning("text: cannot open font " + file.string() + " (face " + std::to_string(faceIndex) + ", " +
               std::to_string(pixelSize) + " px)");
    return 0;
  }
  const FontId id = _nextFont++;
  _fontIds.emplace(key, id);
  _fontSizes.emplace(id, pixelSize);
  return id;
}

// The widest line sets the width and the line count the height. For "abc\nde" at 10 pixels the
// width is 0.55 * 10 * 3 = 16.5, rounded up to 17. Empty text is one line of width 0, and a
// trailing newline adds a line.
TextureSize NullRenderBackend::MeasureText(FontId font, std::string_view utf8) {
  const auto it = _fontSizes.find(font);
  if (it == _fontSizes.end()) return {};
  const float size = static_cast<float>(it->second);
  int widest = 0;
  int lines = 1;
  std::size_t start = 0;
  for (std::size_t end = utf8.find('\n'); end != std::string_view::npos; end = utf8.find('\n', start)) {
    widest = std::max(widest, CodePoints(utf8.substr(start, end - start)));
    start = end + 1;
    ++lines;
  }
  widest = std::max(widest, CodePoints(utf8.substr(start)));
  return {static_cast<int>(std::ceil(kCharacterWidth * size * static_cast<float>(widest))),
          static_cast<int>(std::ceil(kLineHeight * size * static_cast<float>(lines)))};
}

void NullRenderBackend::BeginFrame(Rgba clearColor) {
  // Each frame starts on the output, whatever target the last one ended on.
  _target = 0;
  _clearColor = clearColor;
}

TextureId NullRenderBackend::CreateTarget(int width, int height) {
  if (width <= 0 || height <= 0) {
    LogWarning("render: cannot create a " + std::to_string(width) + " x " + std::to_string(height) + " target");
    return 0;
  }
  const TextureId id = _nextTexture++;
  _textures.emplace(id, Texture{{width, height}, true});
  return id;
}

void NullRenderBackend::SetTarget(TextureId target) {
  if (target != 0) {
    const auto it = _textures.find(target);
    // A refused id leaves the previous target in place; ordinary pictures are refused as well as
    // unknown ids.
    if (it == _textures.end() || !it->second.isTarget) {
      LogWarning("render: texture " + std::to_string(target) + " is not a drawing target");
      return;
    }
  }
  _target = target;
}

void NullRenderBackend::DestroyTexture(TextureId texture) {
  // Falls back to the output, so `_target` does not keep naming an erased texture.
  if (texture != 0 && texture == _target) _target = 0;
  _textures.erase(texture);
}

bool NullRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  const TextureSize size = _target != 0 ? GetTextureSize(_target) : _output;
  // On failure the caller's buffer, width and height stay untouched.
  if (size.width <= 0 || size.height <= 0) return false;
  const std::array<std::uint8_t, 4> pixel =
      _target != 0 ? std::array<std::uint8_t, 4>{0, 0, 0, 0}
                   : std::array<std::uint8_t, 4>{ToByte(_clearColor.r), ToByte(_clearColor.g), ToByte(_clearColor.b),
                                                 ToByte(_clearColor.a)};
  rgba.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) std::copy(pixel.begin(), pixel.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i));
  width = size.width;
  height = size.height;
  return true;
}

}  // namespace platform
