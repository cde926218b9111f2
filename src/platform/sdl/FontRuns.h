#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A stretch of text drawn with one font: `font` indexes the fonts tried in order (0 = the
// label's own font, then the fallbacks).
struct FontRun {
  int font = 0;
  std::string text;
};

using GlyphTest = std::function<bool(int font, char32_t codePoint)>;

// Splits UTF-8 text into runs by the first font that has each character's glyph. Spaces and
// combining marks stay in the current run when its font has them, so words and clusters (Thai
// vowels and tone marks, accents) are shaped in one piece. A character no font has stays in the
// current run (font 0 at the start). Invalid UTF-8 bytes become U+FFFD.
std::vector<FontRun> SplitIntoFontRuns(std::string_view utf8, int fontCount, const GlyphTest& hasGlyph);

// The code points of UTF-8 text; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace platform
