/*
 * Reads a picture's dimensions from the first 24 bytes of the file: 8 of signature, 4 of chunk
 * length, 4 of chunk type, then width and height.
 */
#include "platform/PngSize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

namespace platform {
namespace {

std::uint32_t BigEndian(const unsigned char* bytes) {
  // Each byte is widened before shifting, so a high first byte cannot overflow a signed int; 00 00
  // 02 EE gives 750.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

}  // namespace

std::optional<TextureSize> ReadPngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> header{};
  // A missing file and one shorter than 24 bytes both end here.
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) return std::nullopt;
  if (std::string_view(reinterpret_cast<const char*>(&header[12]), 4) != "IHDR") return std::nullopt;
  const std::uint32_t width = BigEndian(&header[16]);
  const std::uint32_t height = BigEndian(&header[20]);
  constexpr std::uint32_t kLargest = 1u << 24;
  // The upper bound also guarantees that both values fit the int fields.
  if (width == 0 || height == 0 || width > kLargest || height > kLargest) return std::nullopt;
  return TextureSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace platform
