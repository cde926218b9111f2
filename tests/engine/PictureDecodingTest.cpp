// Pictures are decoded when first drawn, not when loaded, and can be let go by path prefix.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Picture.h"
#include "engine/components/SpriteRenderer.h"
#include "platform/Log.h"
#include "platform/headless/NullRenderBackend.h"

namespace engine::test {
namespace {

// Gives each test an asset folder with three real PNG files and an engine reading from it. The
// process id in the folder name keeps test programs running side by side out of each other's
// files.
class PictureDecodingTest : public ::testing::Test {
 protected:
  PictureDecodingTest() : root(std::filesystem::temp_directory_path() / ("glyphora_pictures_" + std::to_string(::getpid()))) {
    platform::SetLogEcho(false);
    platform::ClearLog();
    std::filesystem::create_directories(root / "Sprites" / "Age1");
    std::filesystem::create_directories(root / "Sprites" / "UI");
    for (const char* name : {"Age1/House", "Age1/Tower", "UI/Button"}) {
      // 4 x 2 pixels of 4 bytes: 32 bytes, all 200.
      const std::vector<std::uint8_t> rgba(4 * 2 * 4, 200);
      EXPECT_TRUE(platform::SavePng(root / "Sprites" / (std::string(name) + ".png"), rgba, 4, 2));
    }
    EngineConfig config;
    config.assetRoot = root;
    config.renderer = std::make_unique<platform::NullRenderBackend>();
    engine = std::make_unique<Engine>(std::move(config));
  }
  ~PictureDecodingTest() override {
    // The engine goes first, while the folder it reads from still exists.
    engine.reset();
    std::filesystem::remove_all(root);
    platform::SetLogEcho(true);
  }

  // An object that draws `path` every frame.
  const Picture* Show(const std::string& path) {
    // The path also serves as the object's name.
    SpriteRenderer& sprite = engine->CreateObject(path).AddComponent<SpriteRenderer>();
    sprite.SetPicture(path);
    return sprite.GetPicture();
  }

  std::filesystem::path root;
  std::unique_ptr<Engine> engine;
};

TEST_F(PictureDecodingTest, DecodedWhenDrawnAndLetGoByPrefix) {
  Resources& resources = engine->GetResources();
  // Loaded but never put on a sprite, so it has to stay without a texture throughout.
  const Picture* tower = resources.LoadPicture("Sprites/Age1/Tower");
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->width, 4) << "the size comes from the file's header";
  EXPECT_EQ(tower->height, 2);
  EXPECT_EQ(resources.DecodedPictureCount(), 0) << "loading does not decode";

  const Picture* house = Show("Sprites/Age1/House");
  const Picture* button = Show("Sprites/UI/Button");
  engine->Render();
  EXPECT_EQ(resources.DecodedPictureCount(), 2) << "only the drawn pictures";
  // Two drawn pictures of 32 bytes each: 64.
  EXPECT_EQ(resources.DecodedPictureBytes(), 2u * 4 * 2 * 4);
  EXPECT_NE(house->texture, 0);
  EXPECT_EQ(tower->texture, 0);

  // The prefix covers House and Tower, but only House had been decoded, so the count is 1. The
  // Picture itself outlives the release: `house` is still read afterwards, and just its texture
  // falls back to 0.
  EXPECT_EQ(resources.ReleasePictures("Sprites/Age1/"), 1);
  EXPECT_EQ(house->texture, 0);
  EXPECT_NE(button->texture, 0) << "other folders keep their pixels";
  engine->Render();
  EXPECT_NE(house->texture, 0) << "decoded again when drawn again";
  EXPECT_EQ(resources.DecodedPictureCount(), 2);
}

TEST_F(PictureDecodingTest, PictureThatCannotBeDecodedIsTriedOnce) {
  Resources& resources = engine->GetResources();
  const Picture* house = resources.LoadPicture("Sprites/Age1/House");
  ASSERT_NE(house, nullptr);
  // Removed after loading, so the size is already known and the failure comes at decoding.
  std::filesystem::remove(root / "Sprites" / "Age1" / "House.png");
  EXPECT_EQ(resources.TextureOf(*house), 0);
  // The second request must return 0 without trying the file again; the single log line counted
  // below shows it.
  EXPECT_EQ(resources.TextureOf(*house), 0);
  int lines = 0;
  for (const std::string& line : platform::LogLines()) lines += line.find("House.png") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace engine::test
