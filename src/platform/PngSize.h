#pragma once
#include <filesystem>
#include <optional>

#include "platform/RenderBackend.h"

namespace platform {

// The pixel size in a PNG file's header (signature, then the IHDR chunk), without decoding it.
// Nothing when the file is missing, not a PNG or of an absurd size.
std::optional<TextureSize> ReadPngSize(const std::filesystem::path& file);

}  // namespace platform
