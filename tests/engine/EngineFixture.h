#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/Log.h"

namespace engine::test {

constexpr float kFrame = 1.0f / 60.0f;

// A headless engine over the built asset folder: memory store, fixed clock, no audio, no drawing.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    platform::SetLogEcho(false);
    platform::ClearLog();
    EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    engine = std::make_unique<Engine>(std::move(config));
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace engine::test
