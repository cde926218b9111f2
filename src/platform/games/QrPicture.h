#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// A QR code of a text as a picture: black modules on white with the standard quiet zone of four
// modules, each module `scale` pixels square, in RGBA rows from the top.
struct QrPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Nothing when the text cannot be encoded (too long, or the encoder fails).
  static std::optional<QrPicture> Make(std::string_view text, int scale);
};

}  // namespace platform
