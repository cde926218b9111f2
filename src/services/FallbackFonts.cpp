/*
 * Resolves a fixed list of font names to files and hands those found to the renderer, which must
 * already exist, as its fallback list.
 */
#include "services/FallbackFonts.h"

#include <array>
#include <string>

#include "engine/Engine.h"
#include "platform/Log.h"

namespace glyphora {

void ConfigureFallbackFonts(engine::Engine& engine) {
  platform::RenderBackend* renderer = engine.Renderer();
  if (renderer == nullptr) return;
  // Hangul, kana and Han come from the Japanese face of the regular CJK font.
  static constexpr std::array<const char*, 3> kFallbacks{"Font/Roboto-Bold", "Font/NotoSansJP-Regular",
                                                         "Font/NotoSansThai-Regular"};
  std::vector<std::filesystem::path> files;
  for (const char* font : kFallbacks) {
    std::filesystem::path file = engine.GetResources().Resolve(font, {".ttf", ".otf", ".ttc", ""});
    if (file.empty()) {
      platform::LogWarning(std::string("fallback font \"") + font + "\" is missing from the asset folder");
      continue;
    }
    // Only found files are added, so a missing font leaves no gap and the others keep their order.
    // With none found, the renderer receives an empty list.
    files.push_back(std::move(file));
  }
  renderer->SetFallbackFonts(files);
}

}  // namespace glyphora
