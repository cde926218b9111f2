#include "engine/TextLayout.h"

namespace engine {
namespace {

std::size_t CodepointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

float Width(platform::RenderBackend& renderer, platform::FontId font, std::string_view text) {
  return static_cast<float>(renderer.MeasureText(font, text).width);
}

// Splits one word that is wider than the line into pieces by characters.
void BreakWord(platform::RenderBackend& renderer, platform::FontId font, std::string_view word, float maxWidth,
               std::vector<std::string>& lines, std::string& current) {
  std::size_t i = 0;
  while (i < word.size()) {
    const std::size_t length = CodepointLength(static_cast<unsigned char>(word[i]));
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
