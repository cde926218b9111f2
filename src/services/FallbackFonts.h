#pragma once

namespace engine {
class Engine;
}

namespace glyphora {

// Gives the renderer the fonts it tries, in order, for characters a label's font lacks: Latin,
// Cyrillic and Vietnamese letters and digits (Roboto), Hangul, kana and Han (the Japanese face of the CJK font)
// and Thai. So a Thai label shows the numbers put into it, and no language shows missing-glyph
// boxes. Call once after the engine is made; fonts missing from the asset folder are logged.
void ConfigureFallbackFonts(engine::Engine& engine);

}  // namespace glyphora
