#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/Result.h"

namespace glyphora {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks on output).
class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);

  // Decoding skips ASCII white space (a text copied with line breaks still reads) and rejects
  // any other character outside the alphabet, a length that is not a multiple of four, and
  // padding anywhere but at the end.
  static Result<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace glyphora
