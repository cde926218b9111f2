#pragma once
// A window taking a new size in a test, as a desktop window's resize reaches the game: the null
// renderer's output changes size, the resize event arrives, and one frame runs.
#include "engine/Engine.h"
#include "platform/InputEvent.h"
#include "platform/headless/NullRenderBackend.h"

namespace glyphora::test {

inline void ResizeWindow(engine::Engine& engine, int width, int height, float frameSeconds) {
  static_cast<platform::NullRenderBackend*>(engine.Renderer())->SetOutputSize(width, height);
  platform::InputEvent resized;
  resized.type = platform::InputEvent::Type::Resized;
  resized.width = width;
  resized.height = height;
  engine.PushInput(resized);
  engine.RunFrames(1, frameSeconds);
}

}  // namespace glyphora::test
