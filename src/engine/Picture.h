#pragma once
#include <filesystem>
#include <string>

#include "engine/Math.h"
#include "platform/RenderBackend.h"

namespace engine {

// A loaded picture: its texture, pixel size and drawing metadata. Pictures are drawn at twice
// their on-screen size (pixelsPerUnit 200 for sprites, 2 pixels per canvas unit for images).
// A picture from the asset folder knows its size from the file's header; its pixels are decoded
// into the texture when it is first drawn (Resources::TextureOf) and may be let go again
// (Resources::ReleasePictures), so only what is shown is held in memory.
struct Picture {
  std::string path;
  std::filesystem::path file;              // the PNG behind it; empty for pictures made from pixels
  mutable platform::TextureId texture = 0; // 0 while not decoded
  mutable bool undecodable = false;        // decoding failed once: not tried again
  int width = 0;
  int height = 0;
  Vec2 pivot{0.5f, 0.5f};        // 0 ... 1, y up
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top in pixels: nine-slice when any is set
  float pixelsPerUnit = 200;     // sprites: pixels per world unit
  float pixelsPerCanvasUnit = 2; // images: pixels per canvas unit

  bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
  Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
  Vec2 CanvasSize() const { return {width / pixelsPerCanvasUnit, height / pixelsPerCanvasUnit}; }
};

}  // namespace engine
