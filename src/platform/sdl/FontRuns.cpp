/*
 * Cuts UTF-8 text into stretches that can each be drawn with one font. The text is decoded to code
 * points, the caller's glyph test is asked font by font for each of them, and the code point is
 * encoded again into the run it lands in. Broken bytes turn into U+FFFD before any font is asked,
 * so the runs hold well-formed UTF-8 even when the input does not.
 */
#include "platform/sdl/FontRuns.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Besides accents this takes in Thai vowels and tone marks, variation selectors (FE00 to FE0F) and
// the zero-width characters 200C and 200D.
bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) || c == 0x200C ||
         c == 0x200D;
}

bool IsSpace(char32_t c) { return c == U' ' || c == 0x00A0 || c == 0x3000 || c == U'\t'; }

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong forms of ASCII, so the overlong test in DecodeUtf8 needs
  // no case for two bytes.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = SequenceLength(lead);
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits: for E2 82 AC it is 0x0F, giving 2, then 0x82,
    // then 0x20AC.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      c = (c << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    // Only one byte is skipped, so a good character after a broken lead survives: C3 41 gives
    // U+FFFD and "A".
    if (!valid || overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::vector<FontRun> SplitIntoFontRuns(std::string_view utf8, int fontCount, const GlyphTest& hasGlyph) {
  std::vector<FontRun> runs;
  for (const char32_t c : DecodeUtf8(utf8)) {
    int font = -1;
    // A space after Thai text in font 1 stays in font 1 even when font 0 has a space too.
    if (!runs.empty() && (IsSpace(c) || IsCombining(c)) && hasGlyph(runs.back().font, c)) {
      font = runs.back().font;
    }
    for (int candidate = 0; font < 0 && candidate < fontCount; ++candidate) {
      if (hasGlyph(candidate, c)) font = candidate;
    }
    if (font < 0) font = runs.empty() ? 0 : runs.back().font;
    if (runs.empty() || runs.back().font != font) runs.push_back(FontRun{font, {}});
    AppendUtf8(runs.back().text, c);
  }
  return runs;
}

}  // namespace platform
