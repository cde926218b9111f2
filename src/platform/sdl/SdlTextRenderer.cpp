/*
 * Measures and draws UTF-8 text with SDL_ttf on an SDL renderer. Both paths split the text at
 * newlines and cut each line into font runs in Layout; Measure stops at the sizes, while Draw goes
 * on through Rendered, which blends the runs into one texture and caches it. BlockSize and
 * LineAdvance stack the lines for both. Below Measure and Draw the code expects a font id that
 * Find has already accepted. Faces are shared between sizes, and the font bytes, faces and sized
 * fonts stay open until the destructor.
 */
#include "platform/sdl/SdlTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/sdl/FontRuns.h"

namespace platform {
namespace {

// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128, and 1.2 gives 255 instead of
// wrapping around.
Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// The pieces are views into the caller's text and live no longer than it does. Empty pieces are
// kept: "a\r\nb\n" gives "a", "b" and "", and an empty text gives one empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

FontHandle SdlTextRenderer::OpenFace(const std::string& file, int pixelSize, int faceIndex) {
  // Every face of a file reads it from one copy in memory: read from the file itself, each
  // glyph loaded would seek and read it again (a label at a new size loads all its glyphs).
  auto bytes = _fontFiles.find(file);
  // A file that cannot be read is stored as an empty vector, so later calls skip the read and let
  // SDL_ttf open it by path.
  if (bytes == _fontFiles.end()) {
    std::size_t size = 0;
    void* data = SDL_LoadFile(file.c_str(), &size);
    std::vector<unsigned char> loaded;
    if (data != nullptr) loaded.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    SDL_free(data);
    bytes = _fontFiles.emplace(file, std::move(loaded)).first;
  }
  // The stream reads the stored bytes in place. They must not change or go away while a font
  // opened on them is in use.
  SDL_RWops* stream =
      bytes->second.empty() ? nullptr : SDL_RWFromConstMem(bytes->second.data(), static_cast<int>(bytes->second.size()));
  // The 1 hands the stream to SDL_ttf, which closes it together with the font.
  FontHandle font(stream != nullptr ? TTF_OpenFontIndexRW(stream, 1, pixelSize, faceIndex)
                                    : TTF_OpenFontIndex(file.c_str(), pixelSize, faceIndex));
  // Light hinting fits the outlines vertically only, so small labels keep the font's own letter
  // spacing; full hinting rounds every advance and opens gaps inside words ("Game s").
  if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  return font;
}

SdlTextRenderer::SdlTextRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
  if (TTF_Init() != 0) LogError(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
}

SdlTextRenderer::~SdlTextRenderer() {
  // Everything is released here because the members' own destructors run only after this body,
  // when TTF_Quit has already shut the library down. Fonts go before the bytes they read from, and
  // the renderer must still exist when the cached textures are destroyed.
  _cache.Clear();
  _drawing.clear();
  _fonts.clear();
  _faces.clear();
  _fontFiles.clear();
  TTF_Quit();
}

// The size is not part of the key: asking for a face at 20 and then at 32 returns the same Face,
// still opened at 20 until Sized changes it.
SdlTextRenderer::Face* SdlTextRenderer::FaceOf(const std::filesystem::path& file, int faceIndex, int pixelSize) {
  const auto key = std::make_pair(file.string(), faceIndex);
  if (const auto it = _faces.find(key); it != _faces.end()) return it->second.get();
  FontHandle font = OpenFace(file.string(), pixelSize, faceIndex);
  if (!font) {
    LogWarning("text: cannot open font " + file.string() + " (face " + std::to_string(faceIndex) + ", " +
               std::to_string(pixelSize) + " px): " + TTF_GetError());
    _faces.emplace(key, nullptr);
    return nullptr;
  }
  // Each Face has its own allocation, so the plain pointers held in _fonts and in the keys of
  // _drawing stay valid as the map grows.
  auto face = std::make_unique<Face>(Face{file.string(), faceIndex, std::move(font), pixelSize});
  return _faces.emplace(key, std::move(face)).first->second.get();
}

FontId SdlTextRenderer::LoadFont(const std::filesystem::path& file, int faceIndex, int pixelSize) {
  const auto key = std::make_tuple(file.string(), faceIndex, pixelSize);
  if (const auto it = _fontIds.find(key); it != _fontIds.end()) return it->second;
  Face* face = nullptr;
  // A bad size is refused before FaceOf, which would otherwise remember the face as failed and
  // refuse good sizes as well.
  if (pixelSize > 0) {
    face = FaceOf(file, faceIndex, pixelSize);
  } else {
    LogWarning("text: cannot open font " + file.string() + " (face " + std::to_string(faceIndex) + ", " +
               std::to_string(pixelSize) + " px): bad size");
  }
  if (face == nullptr) {
    _fontIds.emplace(key, 0);
    return 0;
  }
  const FontId id = _nextFont++;
  _fonts.emplace(id, LoadedFont{face, pixelSize});
  _fontIds.emplace(key, id);
  return id;
}

void SdlTextRenderer::SetFallbackFonts(const std::vector<std::filesystem::path>& files) {
  // Setting the same list again costs nothing and keeps both caches.
  if (files == _fallbackFiles) return;
  _fallbackFiles = files;
  // Kept lines and sizes were laid out with the old list, so a character could now come from
  // another font. Open faces do not depend on the list and stay.
  _cache.Clear();
  _measured.clear();
}

const SdlTextRenderer::LoadedFont* SdlTextRenderer::Find(FontId font) const {
  const auto it = _fonts.find(font);
  return it == _fonts.end() ? nullptr : &it->second;
}

TTF_Font* SdlTextRenderer::Sized(Face& face, int pixelSize, Use use) {
  const auto key = std::make_pair(static_cast<const Face*>(&face), pixelSize);
  if (const auto it = _drawing.find(key); it != _drawing.end()) return it->second.get();
  if (use == Use::Drawing) {
    // Drawing keeps its own font per size, so its glyphs stay cached between lines.
    if (FontHandle font = OpenFace(face.file, pixelSize, face.index)) {
      return _drawing.emplace(key, std::move(font)).first->second.get();
    }
    LogWarning("text: cannot open font " + face.file + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
  }
  // All measuring of a face shares this one font, so the returned pointer has the requested size
  // only until the face is measured at another. The size is remembered only when setting it
  // worked, and an unchanged size is not set again. A failed open for drawing also ends up here.
  if (face.measuringSize != pixelSize && TTF_SetFontSize(face.measuring.get(), pixelSize) == 0) {
    face.measuringSize = pixelSize;
  }
  return face.measuring.get();
}

TTF_Font* SdlTextRenderer::Sized(FontId font, Use use) {
  const LoadedFont* loaded = Find(font);
  return loaded == nullptr ? nullptr : Sized(*loaded->face, loaded->pixelSize, use);
}

// Fallback files are opened at face 0, so a file is left out only when the label itself is face 0
// of it; a label using face 2 still gets it. The pointers refer to _fallbackFiles and last until
// that list is replaced.
std::vector<const std::filesystem::path*> SdlTextRenderer::FallbacksFor(const Face& label) const {
  std::vector<const std::filesystem::path*> files;
  for (const auto& file : _fallbackFiles) {
    if (label.index != 0 || file.string() != label.file) files.push_back(&file);
  }
  return files;
}

SdlTextRenderer::LineLayout SdlTextRenderer::Layout(FontId font, std::string_view line, Use use) {
  const LoadedFont& loaded = _fonts.at(font);
  const auto fallbacks = FallbacksFor(*loaded.face);
  // Index 0 is the label's face; a fallback face is opened the first time a character needs it.
  const auto faceAt = [&](int index) {
    return index == 0 ? loaded.face : FaceOf(*fallbacks[static_cast<std::size_t>(index - 1)], 0, loaded.pixelSize);
  };
  const auto runs =
      SplitIntoFontRuns(line, static_cast<int>(fallbacks.size()) + 1, [&faceAt](int index, char32_t c) {
        const Face* face = faceAt(index);
        // Which characters a face has does not depend on its size, so the measuring font can
        // answer without being resized.
        return face != nullptr && TTF_GlyphIsProvided32(face->measuring.get(), c) != 0;
      });

  LineLayout layout;
  TTF_Font* label = Sized(*loaded.face, loaded.pixelSize, use);
  // Starting from the label's own font keeps a line made only of fallback characters at least as
  // tall as an ordinary one.
  int ascent = TTF_FontAscent(label);
  int descent = TTF_FontHeight(label) - ascent;
  for (const FontRun& run : runs) {
    Face* face = faceAt(run.font);
    TTF_Font* runFont = face == nullptr ? label : Sized(*face, loaded.pixelSize, use);
    int width = 0;
    int height = 0;
    // A run that cannot be measured is left out altogether, so it takes no width and is not drawn.
    if (TTF_SizeUTF8(runFont, run.text.c_str(), &width, &height) != 0) continue;
    ascent = std::max(ascent, TTF_FontAscent(runFont));
    descent = std::max(descent, height - TTF_FontAscent(runFont));
    layout.runs.push_back(Run{runFont, run.text, width, 0});
    layout.width += width;
  }
  // The shared baseline is known only after all runs are measured. With a label of ascent 15 and
  // descent 5 beside a fallback of 18 and 6, the line is 24 high, the label's run starts at 3 and
  // the fallback's at 0.
  for (Run& run : layout.runs) run.top = ascent - TTF_FontAscent(run.font);
  layout.height = ascent + descent;
  return layout;
}

// The cache key of a line in a colour: the colour's three bytes, then the text.
std::string SdlTextRenderer::ColouredKey(std::string_view line, SDL_Color colour) {
  // A colour byte may be zero; the string carries its length, so that does not cut the key short.
  std::string key{static_cast<char>(colour.r), static_cast<char>(colour.g), static_cast<char>(colour.b)};
  key += line;
  return key;
}

// The result belongs to the cache and may be destroyed by a later insert. Null means nothing could
// be drawn; failures are not cached, so the next call tries again.
const CachedLine* SdlTextRenderer::Rendered(FontId font, std::string_view line, SDL_Color colour) {
  const std::string key = ColouredKey(line, colour);
  if (const CachedLine* cached = _cache.Find(font, key)) return cached;
  const LineLayout layout = Layout(font, line, Use::Drawing);
  if (layout.width <= 0 || layout.height <= 0) return nullptr;

  const SurfaceHandle canvas(SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!canvas) return nullptr;
  // The line's colour, transparent, underneath: blending the runs onto it leaves clean edges.
  SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, colour.r, colour.g, colour.b, 0));
  int x = 0;
  for (const Run& run : layout.runs) {
    const SurfaceHandle rendered(TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255}));
    if (!rendered) {
      LogWarning("text: cannot render \"" + run.text + "\": " + TTF_GetError());
    } else {
      // Blending keeps the transparent parts of a run from wiping out pixels of its neighbour
      // where their rectangles overlap.
      SDL_SetSurfaceBlendMode(rendered.get(), SDL_BLENDMODE_BLEND);
      SDL_Rect target{x, run.top, rendered->w, rendered->h};
      SDL_BlitSurface(rendered.get(), nullptr, canvas.get(), &target);
    }
    // The measured width is added even when a run failed to render, so the runs after it stay
    // where the layout put them.
    x += run.width;
  }
  TextureHandle texture(SDL_CreateTextureFromSurface(_renderer, canvas.get()));
  if (!texture) {
    LogWarning(std::string("text: cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return &_cache.Insert(font, key, CachedLine{std::move(texture), layout.width, layout.height});
}

TextureSize SdlTextRenderer::LineSize(FontId font, std::string_view line) {
  if (line.empty()) return {0, FontHeight(font)};
  // Colour does not affect size, so a line already drawn in white saves the layout. Other colours
  // are not looked up.
  if (const CachedLine* cached = _cache.Find(font, ColouredKey(line, SDL_Color{255, 255, 255, 255}))) {
    return {cached->width, cached->height};
  }
  const LineLayout layout = Layout(font, line, Use::Measuring);
  return {layout.width, layout.height};
}

int SdlTextRenderer::LineAdvance(FontId font, int lineHeight) {
  return std::max(lineHeight, TTF_FontLineSkip(Sized(font, Use::Measuring)));
}

int SdlTextRenderer::FontHeight(FontId font) { return TTF_FontHeight(Sized(font, Use::Measuring)); }

// Only the last line counts with its bare height. Heights 20 and 24 with a line skip of 22 give 22
// + 24 = 46.
TextureSize SdlTextRenderer::BlockSize(FontId font, const std::vector<TextureSize>& lines) {
  TextureSize block;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    block.width = std::max(block.width, lines[i].width);
    block.height += i + 1 < lines.size() ? LineAdvance(font, lines[i].height) : lines[i].height;
  }
  return block;
}

std::string SdlTextRenderer::MeasuredKey(FontId font, std::string_view utf8) {
  // The id takes a fixed number of bytes, so font 1 with "23" cannot share a key with font 12 and
  // "3".
  std::string key(sizeof font, '\0');
  std::memcpy(key.data(), &font, sizeof font);
  key += utf8;
  return key;
}

TextureSize SdlTextRenderer::Measure(FontId font, std::string_view utf8) {
  if (!Find(font)) return {};
  std::string key = MeasuredKey(font, utf8);
  if (const auto it = _measured.find(key); it != _measured.end()) return it->second;
  std::vector<TextureSize> sizes;
  for (const std::string_view line : SplitLines(utf8)) sizes.push_back(LineSize(font, line));
  const TextureSize block = BlockSize(font, sizes);
  if (_measured.size() >= kMeasuredBlocks) _measured.clear();
  _measured.emplace(std::move(key), block);
  return block;
}

void SdlTextRenderer::Draw(FontId font, std::string_view utf8, const PixelRect& box, TextAlign align, Rgba color) {
  // Empty text draws nothing, although Measure gives it the height of one line.
  if (!Find(font) || utf8.empty()) return;
  const auto lines = SplitLines(utf8);
  // Lines are rendered in their colour, so an opaque label is copied with its alpha rather than
  // tinted pixel by pixel; only the opacity is applied when drawn.
  const SDL_Color colour{ToByte(color.r), ToByte(color.g), ToByte(color.b), 255};
  // Render every line first (into the cache); the block's size follows from the rendered lines.
  std::vector<TextureSize> sizes;
  for (const std::string_view text : lines) {
    const CachedLine* line = text.empty() ? nullptr : Rendered(font, text, colour);
    // Empty lines and lines that failed to render still take up the font's height.
    sizes.push_back(line ? TextureSize{line->width, line->height} : TextureSize{0, FontHeight(font)});
  }
  // A block taller than the box sticks out equally above and below: y 10, height 40 and a block of
  // 46 start at 7.
  float y = box.y + (box.h - static_cast<float>(BlockSize(font, sizes).height)) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines are looked up again because a block with more lines than the cache holds has already
    // lost its first ones.
    if (const CachedLine* line = lines[i].empty() ? nullptr : Rendered(font, lines[i], colour)) {
      float x = box.x;
      if (align == TextAlign::Center) x += (box.w - static_cast<float>(line->width)) / 2;
      if (align == TextAlign::Right) x += box.w - static_cast<float>(line->width);
      // The texture is shared by draws of different opacity, so the alpha is set before each copy.
      SDL_SetTextureAlphaMod(line->texture.get(), ToByte(color.a));
      const SDL_Rect target{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), line->width, line->height};
      SDL_RenderCopy(_renderer, line->texture.get(), nullptr, &target);
    }
    y += static_cast<float>(LineAdvance(font, sizes[i].height));
  }
}

}  // namespace platform
