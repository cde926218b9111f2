// Pictures drawn with fewer pixels for the browser version (artgen --scale) must show exactly where
// and as large as the desktop's: the game reads their size from the file and their density from
// the metadata artgen writes beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Resources.h"
#include "platform/headless/NullRenderBackend.h"

namespace {

namespace fs = std::filesystem;

class PhoneSizePicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = fs::temp_directory_path() / ("glyphora-phone-art-" + std::to_string(::getpid()));
    fs::remove_all(out_);
    const std::string command = std::string(GLYPHORA_ARTGEN) + " --params " + GLYPHORA_SOURCE_DIR + "/assets/art" +
                                " --scale 0.78 --only Sprites/Buildings/Age2/ --out " + out_.string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void TearDown() override { fs::remove_all(out_); }

  fs::path out_;
  platform::NullRenderBackend renderer_;
};

TEST_F(PhoneSizePicturesTest, ShowAtTheDesktopSizeAndPivotWithFewerPixels) {
  engine::Resources desktop(GLYPHORA_ASSET_DIR, &renderer_, nullptr);
  engine::Resources phone(out_, &renderer_, nullptr);
  for (const std::string name : {"Sprites/Buildings/Age2/Building_1", "Sprites/Buildings/Age2/Winter_13"}) {
    SCOPED_TRACE(name);
    const engine::Picture* full = desktop.LoadPicture(name);
    const engine::Picture* small = phone.LoadPicture(name);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->height, static_cast<int>(std::lround(full->height * 0.78)));
    // Within a desktop pixel (each side is rounded to whole pixels), on the board and in the
    // collection alike.
    const float pixel = 1.0f / full->pixelsPerUnit;
    EXPECT_NEAR(small->WorldSize().x, full->WorldSize().x, pixel);
    EXPECT_NEAR(small->WorldSize().y, full->WorldSize().y, pixel);
    EXPECT_NEAR(small->CanvasSize().x, full->CanvasSize().x, 1.0f / full->pixelsPerCanvasUnit);
    EXPECT_NEAR(small->CanvasSize().y, full->CanvasSize().y, 1.0f / full->pixelsPerCanvasUnit);
    EXPECT_NEAR(small->pivot.y * small->WorldSize().y, full->pivot.y * full->WorldSize().y, pixel);
  }
}

}  // namespace
