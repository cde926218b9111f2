#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace glyphora_server {

// SHA-256 (FIPS 180-4) of a text; the server keeps only these digests of the players' secrets.
class Sha256 {
 public:
  static std::array<std::uint8_t, 32> Digest(std::string_view text);
  // The digest in 64 lower-case hexadecimal digits.
  static std::string Hex(std::string_view text);
};

}  // namespace glyphora_server
