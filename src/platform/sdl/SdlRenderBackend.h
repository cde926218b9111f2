#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/RenderBackend.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

class PictureDecoder;
class ScaledTextureCache;
class SdlTextRenderer;

// Drawing with SDL, into a resizable window or into an off-screen surface (no display needed, so
// screenshots work headless). In a window the software renderer draws straight onto the
// window's surface (no OpenGL underneath) unless OpenGL is chosen; see CreateForWindow. Pictures
// are PNGs loaded with SDL_image; text goes through SdlTextRenderer. With the software renderer
// sprites drawn at another size than their own are scaled once (ScaledTextureCache), opaque
// pictures are copied rather than blended, and the clear under an opaque full-screen picture is
// left out.
class SdlRenderBackend final : public RenderBackend {
 public:
  // Null (and logged) when SDL cannot open a window or renderer.
  // Auto takes OpenGL where the machine has a graphics device (a render node under /dev/dri)
  // and the software renderer where OpenGL would itself be drawn in software.
  static std::unique_ptr<SdlRenderBackend> CreateForWindow(const std::string& title, int width, int height,
                                                           RendererChoice choice = RendererChoice::Auto);
  static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  TextureSize OutputSize() const override;

  // A window's backend decodes prefetched pictures on a worker thread (PictureDecoder).
  void PrefetchPicture(const std::filesystem::path& file) override;
  TextureId LoadTexture(const std::filesystem::path& file) override;
  TextureSize GetTextureSize(TextureId texture) const override;
  TextureId CreateTextureFromPixels(const std::vector<std::uint8_t>& rgba, int width, int height) override;

  FontId LoadFont(const std::filesystem::path& file, int faceIndex, int pixelSize) override;
  void SetFallbackFonts(const std::vector<std::filesystem::path>& files) override;
  TextureSize MeasureText(FontId font, std::string_view utf8) override;
  void DrawText(FontId font, std::string_view utf8, const PixelRect& box, TextAlign align, Rgba color) override;

  // Returns drawing to the output, removes the clip and clears the output.
  void BeginFrame(Rgba clearColor) override;
  // The software renderer's output (the window's surface or the off-screen one) keeps its frame.
  bool KeepsFrame() const override;
  void BeginRegion(Rgba clearColor, const PixelRect& region) override;
  // The base is a copy of the output's pixels, put back row by row: a region starts exactly as
  // the output was when it was kept.
  bool KeepBase() override;
  bool RestoreBase() override;
  void DropBase() override;
  // The angle turns the picture clockwise on screen about the centre of dest.
  void DrawTexture(TextureId texture, const PixelRect& source, const PixelRect& dest, Rgba tint,
                   float angleDegrees) override;
  void FillRect(const PixelRect& dest, Rgba color) override;
  void DrawTriangles(TextureId texture, const std::vector<TexturedVertex>& vertices, Rgba tint) override;
  bool IsOpaque(TextureId texture) const override;
  // The clip belongs to the current target: a target starts unclipped, and the output gets its
  // own clip back when drawing returns to it. On the output it stays inside the region being
  // drawn.
  void SetClip(const PixelRect* clip) override;

  // A new target is transparent.
  TextureId CreateTarget(int width, int height) override;
  void SetTarget(TextureId target) override;
  void DestroyTexture(TextureId texture) override;

  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  // SDL queues drawing until the renderer is flushed or presented.
  void FinishDrawing() override;
  // Shows the frame; after regions only (BeginRegion), only they are sent to the window.
  void Present() override;

  SDL_Window* Window() const;
  std::size_t CachedTextLines() const;
  // Sprites kept scaled to their drawn size (software renderer).
  std::size_t ScaledCopies() const;
  // SDL's name of the renderer in use ("software", "opengl", ...).
  std::string RendererName() const;

 private:
  struct Context;
  struct Texture;
  struct OpenKey {
    explicit OpenKey() = default;
  };

 public:
  SdlRenderBackend(OpenKey, std::unique_ptr<Context> context);

 private:
  const Texture* Find(TextureId texture) const;
  TextureId Add(SDL_Texture* texture, int width, int height, bool isTarget, bool opaque = false);
  // Clears the output if a frame began and nothing has covered it yet.
  void FlushClear();
  bool CoversOutput(const Texture& texture, const SDL_Rect& dest, Rgba tint) const;
  // Sets the output's clip: `clip` (or nothing) within the region being drawn.
  void ClipOutput(const PixelRect* clip);
  // Whether drawing on the output is clipped away entirely.
  bool ClippedAway() const { return _target == 0 && _clippedAway; }
  // The surface the software renderer draws the output on (null for OpenGL).
  SDL_Surface* OutputSurface() const;
  void DrawUnrotated(TextureId id, const Texture& texture, const SDL_Rect& source, const PixelRect& dest, Rgba tint);

  std::unique_ptr<Context> _context;  // destroyed last: everything below lives in its renderer
  std::unordered_map<TextureId, std::unique_ptr<Texture>> _textures;
  std::unique_ptr<SdlTextRenderer> _text;
  std::unique_ptr<ScaledTextureCache> _scaled;  // software renderer only
  std::unique_ptr<PictureDecoder> _decoder;     // windows only
  TextureId _nextTexture = 1;
  TextureId _target = 0;
  bool _clearPending = false;
  Rgba _clearColor;
  bool _outputClipped = false;
  bool _inRegion = false;   // drawing one region of the output (BeginRegion)
  PixelRect _region;        // that region, on whole pixels
  PixelRect _outputClip;    // the clip set on the output within the region
  bool _clippedAway = false;
  bool _wholeFrame = false;  // BeginFrame since the last Present
  std::vector<PixelRect> _shownRegions;  // regions drawn since the last Present
};

}  // namespace platform
