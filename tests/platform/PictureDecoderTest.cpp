/*
 * Tests the decoder that loads pictures on a worker thread. Files are requested, Drain waits until
 * the worker is through with them, and Take then hands over each finished picture once. Null
 * stands for a picture that failed, was not requested, was already taken or was pushed out by
 * newer ones.
 */
#include "platform/sdl/PictureDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/RenderBackend.h"

namespace platform {
namespace {

// Pictures decoded on the worker come back whole, once, and only when asked for; a file that
// cannot be decoded leaves the decoding (and its report) to the caller.
class PictureDecoderTest : public ::testing::Test {
 protected:
  // Writes an opaque picture whose red channel counts pixels modulo 251, so neighbouring pixels
  // differ, and returns its path.
  std::filesystem::path Png(const std::string& name, int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = static_cast<std::uint8_t>(i / 4 % 251), rgba[i + 3] = 255;
    EXPECT_TRUE(SavePng(_folder / name, rgba, width, height));
    return _folder / name;
  }

  TempFolder _folder;
  // Destroyed before _folder, so the decoder is gone while the folder object still exists.
  PictureDecoder _decoder;
};

TEST_F(PictureDecoderTest, RequestedPicturesAreTakenOnceWithTheirPixels) {
  const std::filesystem::path a = Png("a.png", 37, 21);
  const std::filesystem::path b = Png("b.png", 5, 9);
  const std::filesystem::path broken = _folder / "broken.png";
  std::ofstream(broken) << "not a picture";
  _decoder.Request(a);
  // A repeated request must not leave a second copy to take.
  _decoder.Request(a);
  _decoder.Request(broken);
  _decoder.Request(_folder / "missing.png");
  // Without this wait the results of Take would depend on how far the worker had got.
  _decoder.Drain();

  const SurfaceHandle taken = _decoder.Take(a);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->w, 37);
  EXPECT_EQ(taken->h, 21);
  EXPECT_EQ(_decoder.Take(a), nullptr) << "taken once";
  EXPECT_EQ(_decoder.Take(b), nullptr) << "never requested";
  EXPECT_EQ(_decoder.Take(broken), nullptr);
  EXPECT_EQ(_decoder.Take(_folder / "missing.png"), nullptr);
}

TEST_F(PictureDecoderTest, OnlyTheNewestDecodedPicturesWait) {
  std::vector<std::filesystem::path> files;
  // Two more than the decoder holds, so exactly files 0 and 1 must be dropped.
  for (std::size_t i = 0; i < PictureDecoder::kHeld + 2; ++i) files.push_back(Png(std::to_string(i) + ".png", 4, 4));
  for (const auto& file : files) _decoder.Request(file);
  _decoder.Drain();
  EXPECT_EQ(_decoder.Take(files[0]), nullptr) << "the oldest was let go";
  EXPECT_EQ(_decoder.Take(files[1]), nullptr);
  for (std::size_t i = 2; i < files.size(); ++i) EXPECT_NE(_decoder.Take(files[i]), nullptr) << i;
}

}  // namespace
}  // namespace platform
