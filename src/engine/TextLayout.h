#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/RenderBackend.h"

namespace engine {

// Breaks text into lines no wider than `maxWidth` pixels: at spaces, and between characters
// where a word alone is too wide (texts without spaces, such as Chinese or Japanese).
std::vector<std::string> WrapText(platform::RenderBackend& renderer, platform::FontId font, std::string_view text,
                                  float maxWidth);
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace engine
