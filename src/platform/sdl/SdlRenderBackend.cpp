/*
 * Draws pictures, text, fills and triangles through an SDL renderer, either into a window or onto
 * an off-screen surface, and hands out textures as numeric ids. A frame opens with BeginFrame for
 * the whole output or BeginRegion for one rectangle of it, and Present ends it. Opening only notes
 * the clear colour; FlushClear paints it just before the first drawing that needs it, so code that
 * draws, reads pixels or switches target has to run FlushClear first. In software mode unrotated
 * pictures come from scaled copies, and a saved copy of the output can stand in for a region's
 * clear.
 */
#include "platform/sdl/SdlRenderBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/Log.h"
#include "platform/sdl/PictureDecoder.h"
#include "platform/sdl/ScaledTextureCache.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlTextRenderer.h"

namespace platform {

// Owns the SDL objects. The creation functions fill it step by step and return null on failure, so
// its destructor has to cope with any part still being empty.
struct SdlRenderBackend::Context {
  bool videoStarted = false;
  // CreateOffscreen relies on this default; CreateForWindow overwrites it.
  bool software = true;
  WindowHandle window;
  SurfaceHandle surface;  // the off-screen output
  SurfaceHandle base;     // KeepBase's copy of the output
  RendererHandle renderer;

  // The renderer goes before the surface or window it draws on, and the video subsystem goes last,
  // only if this context started it.
  ~Context() {
    base.reset();
    renderer.reset();
    surface.reset();
    window.reset();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// One entry of the id map, owning its SDL texture. SetTarget accepts only entries with isTarget
// set, and opaque lets a draw skip both the clear beneath it and blending.
struct SdlRenderBackend::Texture {
  TextureHandle handle;
  int width = 0;
  int height = 0;
  bool isTarget = false;
  bool opaque = false;  // every pixel has full alpha
};

namespace {

// Clamps first, then rounds to the nearest step: 0.5 gives 127.5 and so 128, 1.7 gives 255. An
// alpha of 0.999 also gives 255 and counts as full opacity wherever bytes are compared.
Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_FRect ToFRect(const PixelRect& rect) { return SDL_FRect{rect.x, rect.y, rect.w, rect.h}; }

SDL_Rect ToRect(const PixelRect& rect) {
  const int left = static_cast<int>(std::lround(rect.x));
  const int top = static_cast<int>(std::lround(rect.y));
  const int right = static_cast<int>(std::lround(rect.x + rect.w));
  const int bottom = static_cast<int>(std::lround(rect.y + rect.h));
  return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Sprites kept scaled to their drawn size, at most this many bytes: about twice what one frame
// of the board with an open panel draws from copies.
constexpr std::size_t kScaledBudget = 16u << 20;

// Whether every pixel of a 32-bit surface is opaque (other formats count as not opaque).
bool AllOpaque(const SDL_Surface& surface) {
  // Without an alpha channel, 3 or 4 bytes per pixel count as opaque. Palette pictures do not,
  // since their palette entries can be transparent.
  if (!SDL_ISPIXELFORMAT_ALPHA(surface.format->format)) return surface.format->BytesPerPixel >= 3;
  if (surface.format->BytesPerPixel != 4) return false;
  // The mask finds alpha wherever the format stores it: with mask 0xFF000000 the pixel 0xFE102030
  // fails. Rows are stepped by pitch because they may be padded.
  const Uint32 mask = surface.format->Amask;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] & mask) != mask) return false;
    }
  }
  return true;
}

// Looks at bytes 3, 7, 11 and so on, the alpha of each RGBA pixel, and stops at the first that is
// not 255. An empty buffer would count as opaque; the caller rejects that size beforehand.
bool AllOpaque(const std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

// A graphics device that OpenGL could draw with; without one OpenGL is drawn in software.
bool HasGraphicsDevice() {
  // Unset, empty or starting with 0 leaves the decision to the device search below; a value such
  // as 1 or true means software.
  if (const char* forced = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); forced != nullptr && *forced != '\0' && *forced != '0') {
    return false;
  }
  std::error_code error;
  // With the error_code form a missing directory gives an empty loop instead of an exception. A
  // node such as renderD128 counts, while card0 does not.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

void StartImageLoading() {
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) LogWarning(std::string("render: PNG support: ") + IMG_GetError());
}

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateForWindow(const std::string& title, int width, int height,
                                                                    RendererChoice choice) {
  auto context = std::make_unique<Context>();
  // Auto turns to software only when no device is found; a choice other than Software or Auto
  // tries OpenGL without looking.
  context->software = choice == RendererChoice::Software || (choice == RendererChoice::Auto && !HasGraphicsDevice());
  // The software renderer's frame goes to the window as it is: without this SDL would upload it
  // into an OpenGL texture each frame (drawn in software too where there is no graphics device).
  if (context->software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(std::string("render: SDL video could not start: ") + SDL_GetError());
    return nullptr;
  }
  context->videoStarted = true;
  context->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                         SDL_WINDOW_RESIZABLE));
  if (!context->window) {
    LogError(std::string("render: cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  if (!context->software) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    context->renderer.reset(
        SDL_CreateRenderer(context->window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (!context->renderer) {
      LogWarning(std::string("render: no OpenGL renderer (") + SDL_GetError() + "); drawing in software");
      // Leads into the next block, which tries a software renderer on the same window.
      context->software = true;
    }
  }
  if (context->software) {
    context->renderer.reset(
        SDL_CreateRenderer(context->window.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!context->renderer) {
    LogError(std::string("render: cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  // A render-driver hint (the browser's WebGL) can give another renderer than the one asked for:
  // what follows (a kept frame, scaled copies) goes by the renderer made.
  if (SDL_RendererInfo info{}; SDL_GetRendererInfo(context->renderer.get(), &info) == 0) {
    // Has to be settled before the backend is constructed: the constructor reads it to decide
    // whether to make the cache of scaled copies.
    context->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  StartImageLoading();
  auto backend = std::make_unique<SdlRenderBackend>(OpenKey{}, std::move(context));
  // Only a window's backend gets a decoder. Off-screen, PrefetchPicture does nothing and
  // LoadTexture reads each file itself.
  backend->_decoder = std::make_unique<PictureDecoder>();
  LogInfo("render: " + backend->RendererName() + " renderer");
  return backend;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height) {
  auto context = std::make_unique<Context>();
  // 32 bits per pixel without alpha. The video subsystem is not started on this path, so
  // videoStarted stays false.
  context->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  if (!context->surface) {
    LogError("render: cannot create a " + std::to_string(width) + " x " + std::to_string(height) +
             " off-screen surface: " + SDL_GetError());
    return nullptr;
  }
  context->renderer.reset(SDL_CreateSoftwareRenderer(context->surface.get()));
  if (!context->renderer) {
    LogError(std::string("render: cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  StartImageLoading();
  return std::make_unique<SdlRenderBackend>(OpenKey{}, std::move(context));
}

// The text renderer is built from _context, so the class must declare _context before _text:
// members are initialised in declaration order, whatever the order written here.
SdlRenderBackend::SdlRenderBackend(OpenKey, std::unique_ptr<Context> context)
    : _context(std::move(context)), _text(std::make_unique<SdlTextRenderer>(_context->renderer.get())) {
  SDL_SetRenderDrawBlendMode(_context->renderer.get(), SDL_BLENDMODE_BLEND);
  // Stays null for a hardware renderer, so shared code tests it first; DrawUnrotated does not need
  // to, as it runs only in software mode.
  if (_context->software) _scaled = std::make_unique<ScaledTextureCache>(_context->renderer.get(), kScaledBudget);
}

// Everything holding textures is released while the renderer still exists. SDL frees a renderer's
// textures along with it, so a handle released later would point at freed memory.
SdlRenderBackend::~SdlRenderBackend() {
  _decoder.reset();
  _scaled.reset();
  _text.reset();
  _textures.clear();
}

SDL_Window* SdlRenderBackend::Window() const { return _context->window.get(); }

std::size_t SdlRenderBackend::CachedTextLines() const { return _text->CachedLines(); }

std::size_t SdlRenderBackend::ScaledCopies() const { return _scaled ? _scaled->Count() : 0; }

std::string SdlRenderBackend::RendererName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(_context->renderer.get(), &info) != 0 || info.name == nullptr) return "unknown";
  return info.name;
}

TextureSize SdlRenderBackend::OutputSize() const {
  TextureSize size;
  SDL_GetRendererOutputSize(_context->renderer.get(), &size.width, &size.height);
  return size;
}

// Null for an unknown or destroyed id. Entries are held by pointer, so the result stays valid
// while other textures are added, until its own entry is erased.
const SdlRenderBackend::Texture* SdlRenderBackend::Find(TextureId texture) const {
  const auto it = _textures.find(texture);
  return it == _textures.end() ? nullptr : it->second.get();
}

// Takes ownership of the texture. Ids count up and are not handed back on destruction, so an old
// id finds nothing instead of a newer picture.
TextureId SdlRenderBackend::Add(SDL_Texture* texture, int width, int height, bool isTarget, bool opaque) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const TextureId id = _nextTexture++;
  _textures.emplace(id, std::make_unique<Texture>(Texture{TextureHandle(texture), width, height, isTarget, opaque}));
  return id;
}

void SdlRenderBackend::PrefetchPicture(const std::filesystem::path& file) {
  if (_decoder) _decoder->Request(file);
}

// Takes the surface decoded ahead by PrefetchPicture if there is one, and otherwise loads the file
// here and now. Returns 0 on failure, after a warning.
TextureId SdlRenderBackend::LoadTexture(const std::filesystem::path& file) {
  SurfaceHandle surface = _decoder ? _decoder->Take(file) : nullptr;
  if (!surface) surface.reset(IMG_Load(file.c_str()));
  if (!surface) {
    LogWarning("render: cannot load picture " + file.string() + ": " + IMG_GetError());
    return 0;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_context->renderer.get(), surface.get());
  if (!texture) {
    LogWarning("render: cannot make a texture of " + file.string() + ": " + SDL_GetError());
    return 0;
  }
  return Add(texture, surface->w, surface->h, false, AllOpaque(*surface));
}

TextureSize SdlRenderBackend::GetTextureSize(TextureId texture) const {
  const Texture* found = Find(texture);
  return found ? TextureSize{found->width, found->height} : TextureSize{};
}

TextureId SdlRenderBackend::CreateTextureFromPixels(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // The signs are tested before the casts, as a negative size would turn into a huge one, and the
  // product is taken in size_t so it cannot overflow int. A 2 x 3 picture needs exactly 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    LogWarning("render: " + std::to_string(rgba.size()) + " bytes are not a " + std::to_string(width) + " x " +
               std::to_string(height) + " RGBA picture");
    return 0;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(_context->renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) {
    LogWarning(std::string("render: cannot make a picture from pixels: ") + SDL_GetError());
    return 0;
  }
  if (SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4) != 0) {
    LogWarning(std::string("render: cannot fill a picture from pixels: ") + SDL_GetError());
    // Add has not taken ownership yet, so the texture must be destroyed by hand.
    SDL_DestroyTexture(texture);
    return 0;
  }
  return Add(texture, width, height, false, AllOpaque(rgba));
}

FontId SdlRenderBackend::LoadFont(const std::filesystem::path& file, int faceIndex, int pixelSize) {
  return _text->LoadFont(file, faceIndex, pixelSize);
}

void SdlRenderBackend::SetFallbackFonts(const std::vector<std::filesystem::path>& files) {
  _text->SetFallbackFonts(files);
}

TextureSize SdlRenderBackend::MeasureText(FontId font, std::string_view utf8) { return _text->Measure(font, utf8); }

void SdlRenderBackend::DrawText(FontId font, std::string_view utf8, const PixelRect& box, TextAlign align, Rgba color) {
  // Leaves before FlushClear, so the clear stays pending and a later opaque picture can still make
  // it needless. The other drawing methods keep this order too.
  if (ClippedAway()) return;
  FlushClear();
  _text->Draw(font, utf8, box, align, color);
}

void SdlRenderBackend::BeginFrame(Rgba clearColor) {
  if (_scaled) _scaled->NextFrame();
  // Comes before the clip reset below: SDL's clip belongs to the current target, so the output has
  // to be current for its own clip to be lifted.
  SetTarget(0);
  _inRegion = false;
  // Makes Present send the whole output, even if regions are drawn after this in the same frame.
  _wholeFrame = true;
  _clippedAway = false;
  SDL_RenderSetClipRect(_context->renderer.get(), nullptr);
  _outputClipped = false;
  // The clear waits for the first drawing: an opaque picture over the whole output makes it
  // needless.
  _clearPending = true;
  _clearColor = clearColor;
}

// The software renderer's surface still holds the last frame after Present, which drawing single
// regions builds on; a swapped OpenGL buffer gives no such promise.
bool SdlRenderBackend::KeepsFrame() const { return _context->software; }

void SdlRenderBackend::BeginRegion(Rgba clearColor, const PixelRect& region) {
  // The first region since the frame was shown begins a new frame.
  if (_scaled && _shownRegions.empty() && !_wholeFrame) _scaled->NextFrame();
  SetTarget(0);
  // A clear still pending belongs to the previous region, so it has to run before _region changes.
  FlushClear();
  _inRegion = true;
  // Rounded once, so that clearing, clipping, restoring and presenting agree on the same pixels: x
  // 10.4 with w 30.3 becomes 10 to 41, a width of 31.
  const SDL_Rect whole = ToRect(region);
  _region = PixelRect{static_cast<float>(whole.x), static_cast<float>(whole.y), static_cast<float>(whole.w),
                      static_cast<float>(whole.h)};
  _shownRegions.push_back(_region);
  // With _inRegion already set, no clip means the region's own rectangle, not the whole output.
  ClipOutput(nullptr);
  _clearPending = true;
  _clearColor = clearColor;
}

// Null when there are no pixels to reach directly, as with OpenGL. The window's surface is asked
// for on each call because a resize invalidates the old one.
SDL_Surface* SdlRenderBackend::OutputSurface() const {
  if (!_context->software) return nullptr;
  if (_context->surface) return _context->surface.get();
  return _context->window ? SDL_GetWindowSurface(_context->window.get()) : nullptr;
}

namespace {

// Copies rows of `area` (clipped to both) from one surface to another of the same format.
void CopyRows(const SDL_Surface& from, SDL_Surface& to, SDL_Rect area) {
  // Limits the copy to what both surfaces have, so neither is overrun. Each keeps its own pitch,
  // as their rows may be padded differently; at 4 bytes per pixel, x 2 starts 8 bytes into a row.
  const SDL_Rect bounds{0, 0, std::min(from.w, to.w), std::min(from.h, to.h)};
  if (SDL_IntersectRect(&area, &bounds, &area) == SDL_FALSE) return;
  const int bytes = from.format->BytesPerPixel;
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::memcpy(static_cast<Uint8*>(to.pixels) + static_cast<std::ptrdiff_t>(y) * to.pitch + area.x * bytes,
                static_cast<const Uint8*>(from.pixels) + static_cast<std::ptrdiff_t>(y) * from.pitch + area.x * bytes,
                static_cast<std::size_t>(area.w) * static_cast<std::size_t>(bytes));
  }
}

}  // namespace

// Saves the output as drawn so far, for RestoreBase to copy back region by region. False means
// nothing was saved by this call.
bool SdlRenderBackend::KeepBase() {
  if (_target != 0) return false;
  FlushClear();
  SDL_Surface* output = OutputSurface();
  // A surface that must be locked has no pixels to read directly, so it is not copied.
  if (output == nullptr || SDL_MUSTLOCK(output)) return false;
  // SDL queues drawing; without this the copy would miss whatever is still waiting.
  SDL_RenderFlush(_context->renderer.get());
  // An existing copy is reused until the output's size or format changes.
  if (!_context->base || _context->base->w != output->w || _context->base->h != output->h || _context->base->format->format != output->format->format) {
    _context->base.reset(SDL_CreateRGBSurfaceWithFormat(0, output->w, output->h, output->format->BitsPerPixel,
                                               output->format->format));
    if (!_context->base) return false;
  }
  CopyRows(*output, *_context->base, SDL_Rect{0, 0, output->w, output->h});
  return true;
}

bool SdlRenderBackend::RestoreBase() {
  SDL_Surface* output = OutputSurface();
  // The copy must match the output exactly, since rows are copied as raw bytes. On false the clear
  // stays pending, so the region still gets its clear colour.
  if (!_inRegion || !_context->base || output == nullptr || _context->base->w != output->w || _context->base->h != output->h ||
      _context->base->format->format != output->format->format) {
    return false;
  }
  // What was queued for the regions before goes first; the drawing queued next lands on top.
  SDL_RenderFlush(_context->renderer.get());
  CopyRows(*_context->base, *output, ToRect(_region));
  // The restored pixels are the background now; a clear run later would paint over them.
  _clearPending = false;
  return true;
}

void SdlRenderBackend::DropBase() { _context->base.reset(); }

// Outside a region the clip goes to SDL as it is, and null lifts it. Inside one it is cut to the
// region: region 100,100 sized 50 x 50 with clip 120,90 sized 100 x 30 leaves 120,100 sized 30 x
// 20.
void SdlRenderBackend::ClipOutput(const PixelRect* clip) {
  _outputClipped = clip != nullptr;
  _clippedAway = false;
  SDL_Renderer* renderer = _context->renderer.get();
  if (!_inRegion) {
    const SDL_Rect rect = clip ? ToRect(*clip) : SDL_Rect{};
    SDL_RenderSetClipRect(renderer, clip ? &rect : nullptr);
    return;
  }
  SDL_Rect rect = ToRect(_region);
  if (clip != nullptr) {
    const SDL_Rect wanted = ToRect(*clip);
    SDL_Rect both{};
    // With no overlap SDL's clip is left alone, and this flag makes the drawing methods return
    // early instead.
    _clippedAway = SDL_IntersectRect(&rect, &wanted, &both) == SDL_FALSE;
    rect = both;
  }
  _outputClip = PixelRect{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                          static_cast<float>(rect.h)};
  if (!_clippedAway) SDL_RenderSetClipRect(renderer, &rect);
}

void SdlRenderBackend::FlushClear() {
  if (!_clearPending) return;
  _clearPending = false;
  SDL_Renderer* renderer = _context->renderer.get();
  SDL_SetRenderDrawColor(renderer, ToByte(_clearColor.r), ToByte(_clearColor.g), ToByte(_clearColor.b),
                         ToByte(_clearColor.a));
  if (!_inRegion) {
    SDL_RenderClear(renderer);
    return;
  }
  // A clear ignores the clip: the region is filled instead, in the region's own clip.
  const SDL_Rect region = ToRect(_region);
  SDL_RenderSetClipRect(renderer, &region);
  // Without blending the clear colour replaces what is there, alpha included, instead of mixing
  // with the last frame.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer, &region);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const SDL_Rect clip = ToRect(_outputClip);
  // The fill covered the whole region, even under a narrower clip, which is put back here.
  // Otherwise the region's clip set above stays.
  if (_outputClipped && !_clippedAway) SDL_RenderSetClipRect(renderer, &clip);
}

bool SdlRenderBackend::CoversOutput(const Texture& texture, const SDL_Rect& dest, Rgba tint) const {
  // The clear may be dropped only if every pixel it would have painted gets replaced: see-through
  // pixels, a faded tint or a narrower clip would let the old frame show.
  if (!texture.opaque || ToByte(tint.a) != 255 || _target != 0 || _outputClipped) return false;
  if (_inRegion) {
    const SDL_Rect region = ToRect(_region);
    // For region 10,10 sized 50 x 50, a picture at 0,0 sized 60 x 60 just reaches the far edges at
    // 60; one 59 wide does not, and the clear runs.
    return dest.x <= region.x && dest.y <= region.y && dest.x + dest.w >= region.x + region.w &&
           dest.y + dest.h >= region.y + region.h;
  }
  const TextureSize output = OutputSize();
  return dest.x <= 0 && dest.y <= 0 && dest.x + dest.w >= output.width && dest.y + dest.h >= output.height;
}

void SdlRenderBackend::DrawTexture(TextureId texture, const PixelRect& source, const PixelRect& dest, Rgba tint,
                                   float angleDegrees) {
  const Texture* found = Find(texture);
  // A texture cannot be drawn into itself while it is the target.
  if (!found || texture == _target || ClippedAway()) return;
  // An empty source rectangle stands for the whole picture.
  const bool whole = source.w <= 0 || source.h <= 0;
  const SDL_Rect sourceRect = whole ? SDL_Rect{0, 0, found->width, found->height} : ToRect(source);
  if (_context->software && angleDegrees == 0) {
    DrawUnrotated(texture, *found, sourceRect, dest, tint);
    return;
  }
  FlushClear();
  SDL_Texture* handle = found->handle.get();
  SDL_SetTextureColorMod(handle, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(handle, ToByte(tint.a));
  // Set on each draw because DrawUnrotated may have left this same texture on plain copying.
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  const SDL_FRect destRect = ToFRect(dest);
  // With no centre given, SDL turns the picture about the middle of dest, clockwise for positive
  // angles.
  SDL_RenderCopyExF(_context->renderer.get(), handle, whole ? nullptr : &sourceRect, &destRect, angleDegrees, nullptr,
                    SDL_FLIP_NONE);
}

// The software renderer places a picture on whole pixels by cutting off the fractions of its
// position and size; the same rectangle is used here, so a scaled copy lands where the scaled
// picture would have.
void SdlRenderBackend::DrawUnrotated(TextureId id, const Texture& texture, const SDL_Rect& source,
                                     const PixelRect& dest, Rgba tint) {
  // Casting cuts toward zero: 10.7, -0.5 sized 20.9 x 8 becomes 10, 0 sized 20 x 8. A width of 0.9
  // becomes 0, and the draw is dropped with the clear still pending.
  const SDL_Rect target{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.w),
                        static_cast<int>(dest.h)};
  if (target.w <= 0 || target.h <= 0 || source.w <= 0 || source.h <= 0) return;
  if (CoversOutput(texture, target, tint)) {
    _clearPending = false;
  } else {
    FlushClear();
  }
  SDL_Texture* drawn = texture.handle.get();
  const SDL_Rect* part = &source;
  // Only a change of size needs a copy: a 200 x 100 part drawn at 100 x 50 does, while one drawn
  // at 200 x 100 comes straight from the texture. If neither lookup gives a copy, SDL scales the
  // original during the draw.
  if (target.w != source.w || target.h != source.h) {
    if (SDL_Texture* scaled = _scaled->Find(drawn, id, source, target.w, target.h)) {
      drawn = scaled;
      // The copy holds just the source part at its final size, so all of it is drawn.
      part = nullptr;
    } else if (SDL_Texture* copy = _scaled->FrameCopy(drawn, id, source, target.w, target.h)) {
      // A size not kept is scaled into a copy for this frame only: the picture then looks the
      // same as from a kept copy (blending a scaled picture in one step rounds differently), and a
      // picture that a clip or region cuts is scaled whole (SDL scales a clipped picture from a
      // rounded part of it, which samples other pixels).
      drawn = copy;
      part = nullptr;
    }
  }
  // Tint and blend mode stay on a texture between draws, so they are set each time, on whichever
  // texture is really drawn.
  SDL_SetTextureColorMod(drawn, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(drawn, ToByte(tint.a));
  // Blending an opaque picture at full opacity gives the picture itself: copy it.
  SDL_SetTextureBlendMode(drawn, texture.opaque && ToByte(tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(_context->renderer.get(), drawn, part, &target);
}

void SdlRenderBackend::FillRect(const PixelRect& dest, Rgba color) {
  if (ClippedAway()) return;
  FlushClear();
  SDL_Renderer* renderer = _context->renderer.get();
  SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  const SDL_FRect rect = ToFRect(dest);
  SDL_RenderFillRectF(renderer, &rect);
}

void SdlRenderBackend::DrawTriangles(TextureId texture, const std::vector<TexturedVertex>& vertices, Rgba tint) {
  const Texture* found = Find(texture);
  if (!found || texture == _target || vertices.size() < 3 || ClippedAway()) return;
  FlushClear();
  const SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
  std::vector<SDL_Vertex> corners;
  corners.reserve(vertices.size());
  // The tint travels with each corner here. u and v go to SDL unchanged, so they must be fractions
  // of the texture, 0 to 1, not pixels.
  for (const TexturedVertex& v : vertices) corners.push_back(SDL_Vertex{{v.x, v.y}, color, {v.u, v.v}});
  SDL_Texture* handle = found->handle.get();
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  // Without an index list each three corners in a row make a triangle. Leftovers are cut off: 8
  // corners give 8 / 3 * 3 = 6, two triangles.
  SDL_RenderGeometry(_context->renderer.get(), handle, corners.data(), static_cast<int>(corners.size() / 3 * 3), nullptr,
                     0);
}

bool SdlRenderBackend::IsOpaque(TextureId texture) const {
  const Texture* found = Find(texture);
  return found != nullptr && found->opaque;
}

void SdlRenderBackend::SetClip(const PixelRect* clip) {
  // Only the output's clip is combined with a region and remembered. A target's clip goes straight
  // to SDL, which keeps the output's own clip aside meanwhile.
  if (_target == 0) {
    ClipOutput(clip);
    return;
  }
  if (!clip) {
    SDL_RenderSetClipRect(_context->renderer.get(), nullptr);
    return;
  }
  const SDL_Rect rect = ToRect(*clip);
  SDL_RenderSetClipRect(_context->renderer.get(), &rect);
}

TextureId SdlRenderBackend::CreateTarget(int width, int height) {
  FlushClear();
  SDL_Renderer* renderer = _context->renderer.get();
  SDL_Texture* texture =
      width > 0 && height > 0
          ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)
          : nullptr;
  if (!texture) {
    LogWarning("render: cannot create a " + std::to_string(width) + " x " + std::to_string(height) +
               " target: " + (width > 0 && height > 0 ? SDL_GetError() : "bad size"));
    return 0;
  }
  const TextureId id = Add(texture, width, height, true);
  // A new target's contents are undefined, so it is made fully transparent. This goes to SDL
  // directly, leaving _target as it was, and then puts the previous target back.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, texture);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetRenderTarget(renderer, previous);
  return id;
}

void SdlRenderBackend::SetTarget(TextureId target) {
  // The pending clear is meant for the output; run after the switch, it would paint the new
  // target.
  if (target != _target) FlushClear();
  SDL_Texture* handle = nullptr;
  if (target != 0) {
    const Texture* found = Find(target);
    if (!found || !found->isTarget) {
      LogWarning("render: texture " + std::to_string(target) + " is not a drawing target");
      return;
    }
    handle = found->handle.get();
  }
  if (SDL_SetRenderTarget(_context->renderer.get(), handle) != 0) {
    LogWarning(std::string("render: cannot draw into the target: ") + SDL_GetError());
    return;
  }
  // Changed only once SDL has accepted the switch, so after a failure drawing goes on where it
  // went before.
  _target = target;
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
  // Leaves the target before it is destroyed, so that neither SDL nor _target refers to a texture
  // that is gone.
  if (texture != 0 && texture == _target) SetTarget(0);
  if (_scaled) _scaled->Forget(texture);
  _textures.erase(texture);
}

// Reads the current target, or the output when none is set, as tightly packed RGBA rows. width and
// height are written only on success, but rgba may already be resized and zeroed on failure.
bool SdlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  FlushClear();
  const TextureSize size = _target != 0 ? GetTextureSize(_target) : OutputSize();
  if (size.width <= 0 || size.height <= 0) return false;
  rgba.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4, 0);
  if (SDL_RenderReadPixels(_context->renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), size.width * 4) !=
      0) {
    LogWarning(std::string("render: cannot read pixels: ") + SDL_GetError());
    return false;
  }
  width = size.width;
  height = size.height;
  return true;
}

void SdlRenderBackend::FinishDrawing() {
  FlushClear();
  SDL_RenderFlush(_context->renderer.get());
}

void SdlRenderBackend::Present() {
  FlushClear();
  SDL_Renderer* renderer = _context->renderer.get();
  SDL_Window* window = _context->window.get();
  // Sending rectangles needs a window, software drawing and a frame made of regions alone; any
  // other frame goes out whole.
  if (!_wholeFrame && !_shownRegions.empty() && window != nullptr && _context->software) {
    // Only the regions drawn go to the window: the software renderer draws on the window's
    // surface, so finishing its queued drawing and sending those rectangles is its present.
    std::vector<SDL_Rect> rects;
    rects.reserve(_shownRegions.size());
    for (const PixelRect& region : _shownRegions) rects.push_back(ToRect(region));
    SDL_RenderFlush(renderer);
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
  } else {
    SDL_RenderPresent(renderer);
  }
  // Regions gone and _wholeFrame false is how BeginRegion recognises the start of the next frame.
  _shownRegions.clear();
  _wholeFrame = false;
  if (_inRegion) {
    // Must be false before ClipOutput runs, which would otherwise set the clip back to the old
    // region instead of lifting it.
    _inRegion = false;
    SetTarget(0);
    ClipOutput(nullptr);
  }
}

}  // namespace platform
