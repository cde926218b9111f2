#include "platform/sdl/SdlRenderBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlTextRenderer.h"

namespace platform {

struct SdlRenderBackend::Context {
  bool videoStarted = false;
  WindowHandle window;
  SurfaceHandle surface;  // the off-screen output
  RendererHandle renderer;

  ~Context() {
    renderer.reset();
    surface.reset();
    window.reset();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

struct SdlRenderBackend::Texture {
  TextureHandle handle;
  int width = 0;
  int height = 0;
  bool isTarget = false;
};

namespace {

Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_FRect ToFRect(const PixelRect& rect) { return SDL_FRect{rect.x, rect.y, rect.w, rect.h}; }

SDL_Rect ToRect(const PixelRect& rect) {
  const int left = static_cast<int>(std::lround(rect.x));
  const int top = static_cast<int>(std::lround(rect.y));
  const int right = static_cast<int>(std::lround(rect.x + rect.w));
  const int bottom = static_cast<int>(std::lround(rect.y + rect.h));
  return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void StartImageLoading() {
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) LogWarning(std::string("render: PNG support: ") + IMG_GetError());
}

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateForWindow(const std::string& title, int width, int height) {
  auto context = std::make_unique<Context>();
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
  context->renderer.reset(
      SDL_CreateRenderer(context->window.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  if (!context->renderer) {
    LogError(std::string("render: cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  StartImageLoading();
  return std::make_unique<SdlRenderBackend>(OpenKey{}, std::move(context));
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height) {
  auto context = std::make_unique<Context>();
  context->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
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

SdlRenderBackend::SdlRenderBackend(OpenKey, std::unique_ptr<Context> context)
    : _context(std::move(context)), _text(std::make_unique<SdlTextRenderer>(_context->renderer.get())) {
  SDL_SetRenderDrawBlendMode(_context->renderer.get(), SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
  _text.reset();
  _textures.clear();
}

SDL_Window* SdlRenderBackend::Window() const { return _context->window.get(); }

std::size_t SdlRenderBackend::CachedTextLines() const { return _text->CachedLines(); }

TextureSize SdlRenderBackend::OutputSize() const {
  TextureSize size;
  SDL_GetRendererOutputSize(_context->renderer.get(), &size.width, &size.height);
  return size;
}

const SdlRenderBackend::Texture* SdlRenderBackend::Find(TextureId texture) const {
  const auto it = _textures.find(texture);
  return it == _textures.end() ? nullptr : it->second.get();
}

TextureId SdlRenderBackend::Add(SDL_Texture* texture, int width, int height, bool isTarget) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const TextureId id = _nextTexture++;
  _textures.emplace(id, std::make_unique<Texture>(Texture{TextureHandle(texture), width, height, isTarget}));
  return id;
}

TextureId SdlRenderBackend::LoadTexture(const std::filesystem::path& file) {
  const SurfaceHandle surface(IMG_Load(file.c_str()));
  if (!surface) {
    LogWarning("render: cannot load picture " + file.string() + ": " + IMG_GetError());
    return 0;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_context->renderer.get(), surface.get());
  if (!texture) {
    LogWarning("render: cannot make a texture of " + file.string() + ": " + SDL_GetError());
    return 0;
  }
  return Add(texture, surface->w, surface->h, false);
}

TextureSize SdlRenderBackend::GetTextureSize(TextureId texture) const {
  const Texture* found = Find(texture);
  return found ? TextureSize{found->width, found->height} : TextureSize{};
}

TextureId SdlRenderBackend::CreateTextureFromPixels(const std::vector<std::uint8_t>& rgba, int width, int height) {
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
    SDL_DestroyTexture(texture);
    return 0;
  }
  return Add(texture, width, height, false);
}

FontId SdlRenderBackend::LoadFont(const std::filesystem::path& file, int faceIndex, int pixelSize) {
  return _text->LoadFont(file, faceIndex, pixelSize);
}

void SdlRenderBackend::SetFallbackFonts(const std::vector<std::filesystem::path>& files) {
  _text->SetFallbackFonts(files);
}

TextureSize SdlRenderBackend::MeasureText(FontId font, std::string_view utf8) { return _text->Measure(font, utf8); }

void SdlRenderBackend::DrawText(FontId font, std::string_view utf8, const PixelRect& box, TextAlign align, Rgba color) {
  _text->Draw(font, utf8, box, align, color);
}

void SdlRenderBackend::BeginFrame(Rgba clearColor) {
  SetTarget(0);
  SDL_Renderer* renderer = _context->renderer.get();
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b),
                         ToByte(clearColor.a));
  SDL_RenderClear(renderer);
}

void SdlRenderBackend::DrawTexture(TextureId texture, const PixelRect& source, const PixelRect& dest, Rgba tint,
                                   float angleDegrees) {
  const Texture* found = Find(texture);
  if (!found || texture == _target) return;
  SDL_Texture* handle = found->handle.get();
  SDL_SetTextureColorMod(handle, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(handle, ToByte(tint.a));
  const bool whole = source.w <= 0 || source.h <= 0;
  const SDL_Rect sourceRect = ToRect(source);
  const SDL_FRect destRect = ToFRect(dest);
  SDL_RenderCopyExF(_context->renderer.get(), handle, whole ? nullptr : &sourceRect, &destRect, angleDegrees, nullptr,
                    SDL_FLIP_NONE);
}

void SdlRenderBackend::FillRect(const PixelRect& dest, Rgba color) {
  SDL_Renderer* renderer = _context->renderer.get();
  SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  const SDL_FRect rect = ToFRect(dest);
  SDL_RenderFillRectF(renderer, &rect);
}

void SdlRenderBackend::SetClip(const PixelRect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(_context->renderer.get(), nullptr);
    return;
  }
  const SDL_Rect rect = ToRect(*clip);
  SDL_RenderSetClipRect(_context->renderer.get(), &rect);
}

TextureId SdlRenderBackend::CreateTarget(int width, int height) {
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
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, texture);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetRenderTarget(renderer, previous);
  return id;
}

void SdlRenderBackend::SetTarget(TextureId target) {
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
  _target = target;
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
  if (texture != 0 && texture == _target) SetTarget(0);
  _textures.erase(texture);
}

bool SdlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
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

void SdlRenderBackend::Present() { SDL_RenderPresent(_context->renderer.get()); }

}  // namespace platform
