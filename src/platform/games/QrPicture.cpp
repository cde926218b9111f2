#include "platform/games/QrPicture.h"

#include <qrencode.h>

#include <string>

namespace platform {
namespace {

constexpr int kQuietZone = 4;

}  // namespace

std::optional<QrPicture> QrPicture::Make(std::string_view text, int scale) {
  if (scale < 1 || text.empty()) return std::nullopt;
  const std::string data(text);
  // Case kept as given; runs of digits and upper-case letters go in the denser modes. Level M
  // survives a little damage to a printout.
  QRcode* code = QRcode_encodeString(data.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (code == nullptr) return std::nullopt;
  const int modules = code->width + 2 * kQuietZone;
  QrPicture picture;
  picture.width = modules * scale;
  picture.height = modules * scale;
  picture.rgba.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4, 0xFF);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // The lowest bit of each module says whether it is dark.
      if ((code->data[y * code->width + x] & 1) == 0) continue;
      for (int dy = 0; dy < scale; ++dy) {
        const std::size_t row = static_cast<std::size_t>((y + kQuietZone) * scale + dy) * static_cast<std::size_t>(picture.width);
        for (int dx = 0; dx < scale; ++dx) {
          const std::size_t pixel = (row + static_cast<std::size_t>((x + kQuietZone) * scale + dx)) * 4;
          picture.rgba[pixel] = picture.rgba[pixel + 1] = picture.rgba[pixel + 2] = 0;
        }
      }
    }
  }
  QRcode_free(code);
  return picture;
}

}  // namespace platform
