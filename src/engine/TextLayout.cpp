#include "engine/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

std::size_t CodepointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (at + length > text.size()) return 0xFFFD;
  switch (length) {
    case 2: return (char32_t(byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3: return (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    case 4:
      return (char32_t(byte(0) & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) | (char32_t(byte(2) & 0x3F) << 6) |
             (byte(3) & 0x3F);
    default: return byte(0);
  }
}

// Marks drawn on the character before them (accents, Thai vowels above and below, tone marks,
// and Thai sara am, whose ring sits on the consonant before it): a line never starts with one.
bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || c == 0x0E33 || (c >= 0x0E34 && c <= 0x0E3A) ||
         (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Bytes of the character at `at` together with the marks that follow it.
std::size_t ClusterLength(std::string_view text, std::size_t at) {
  std::size_t end = at + CodepointLength(static_cast<unsigned char>(text[at]));
  while (end < text.size()) {
    const std::size_t length = CodepointLength(static_cast<unsigned char>(text[end]));
    if (!IsCombiningMark(DecodeAt(text, end, length))) break;
    end += length;
  }
  return std::min(end, text.size()) - at;
}

float Width(platform::RenderBackend& renderer, platform::FontId font, std::string_view text) {
  return static_cast<float>(renderer.MeasureText(font, text).width);
}

// Splits one word that is wider than the line into pieces by characters, keeping each
// character with its marks.
void BreakWord(platform::RenderBackend& renderer, platform::FontId font, std::string_view word, float maxWidth,
               std::vector<std::string>& lines, std::string& current) {
  std::size_t i = 0;
  while (i < word.size()) {
    const std::size_t length = ClusterLength(word, i);
    const std::string candidate = current + std::string(word.substr(i, length));
    if (!current.empty() && Width(renderer, font, candidate) > maxWidth) {
      lines.push_back(current);
      current = std::string(word.substr(i, length));
    } else {
      current = candidate;
    }
    i += length;
  }
}

void WrapParagraph(platform::RenderBackend& renderer, platform::FontId font, std::string_view paragraph,
                   float maxWidth, std::vector<std::string>& lines) {
  std::string current;
  std::size_t start = 0;
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string_view::npos) end = paragraph.size();
    const std::string_view word = paragraph.substr(start, end - start);
    const std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
    if (Width(renderer, font, candidate) <= maxWidth) {
      current = candidate;
    } else if (Width(renderer, font, word) <= maxWidth) {
      if (!current.empty()) lines.push_back(current);
      current = std::string(word);
    } else {
      if (!current.empty()) current += " ";
      BreakWord(renderer, font, word, maxWidth, lines, current);
    }
    start = end + 1;
  }
  lines.push_back(current);
}

}  // namespace

std::vector<std::string> WrapText(platform::RenderBackend& renderer, platform::FontId font, std::string_view text,
                                  float maxWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    WrapParagraph(renderer, font, text.substr(start, end - start), maxWidth, lines);
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  return joined;
}

}  // namespace engine
