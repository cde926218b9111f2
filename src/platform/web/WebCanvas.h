#pragma once
#include <memory>

namespace platform {

class SdlRenderBackend;

// Keeps the game's window as large as the page's canvas in device pixels (CSS size × pixel
// ratio), so a phone at 3× draws crisp pictures. SDL's own handling of the page sizes the window
// in CSS pixels; Fit() puts it back after each change.
class WebCanvas {
 public:
  explicit WebCanvas(SdlRenderBackend& renderer) : _renderer(renderer) {}

  // The game's window on the page's canvas, drawn with SDL's WebGL renderer (the software one
  // would blend every pixel of a 3× screen in WebAssembly); null (logged) when it cannot open.
  static std::unique_ptr<SdlRenderBackend> OpenRenderer(int width, int height);

  // Resizes the window when the page's canvas changed; true when it did.
  bool Fit();

 private:
  SdlRenderBackend& _renderer;
};

}  // namespace platform
