#include "engine/TextLayout.h"

#include <algorithm>
#include <optional>
#include <string_view>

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

char32_t FirstCodepoint(std::string_view text) {
  if (text.empty()) return 0;
  return DecodeAt(text, 0, CodepointLength(static_cast<unsigned char>(text[0])));
}

// U+200B, the zero-width space: a string table marks with it where a line may break inside a
// run without spaces (between Thai words). It is never drawn: lines are put together without it.
constexpr std::string_view kBreakMark = "\xE2\x80\x8B";
constexpr char32_t kBreakMarkCode = 0x200B;

bool IsThai(char32_t c) { return c >= 0x0E01 && c <= 0x0E5B; }

// Thai vowels written before the consonant they follow in speech (เ แ โ ใ ไ): a line never
// ends with one.
bool IsThaiLeadingVowel(char32_t c) { return c >= 0x0E40 && c <= 0x0E44; }

// Thai signs that close what comes before them: vowels written after their consonant (ะ า ๅ),
// the repetition mark ๆ and the abbreviation sign ฯ. A line never starts with one.
bool IsThaiClosing(char32_t c) { return c == 0x0E30 || c == 0x0E32 || c == 0x0E45 || c == 0x0E46 || c == 0x0E2F; }

// Whether the cluster at `at` carries the silencing mark ์, which makes its consonant the silent
// end of the syllable before it.
bool IsSilencedCluster(std::string_view text, std::size_t at, std::size_t length) {
  return text.substr(at, length).find("\xE0\xB9\x8C") != std::string_view::npos;
}

// Scripts written without spaces between words, where a line may break between characters.
bool BreaksBetweenCharacters(char32_t c) {
  return (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) || (c >= 0x2E80 && c <= 0x303F) ||
         (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31C0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Whether a line may break between two Thai characters of a text without break marks: at the
// edge of a syllable as far as its letters show it, never after a leading vowel, nor before a
// closing sign or a silenced consonant.
bool ThaiAllows(char32_t previous, char32_t current, bool silenced) {
  return !IsThaiLeadingVowel(previous) && !IsThaiClosing(current) && !silenced;
}

// Pieces of a word between which a line may break; a piece holds whole characters with their
// marks, and keeps closing punctuation with what it closes and opening brackets with what they
// open. A break mark always separates pieces and belongs to none. In a text whose table marks
// the breaks (`marked`: Thai words, Japanese phrases) the marks are the only breaks inside a
// word unless words must break, so a phrase such as "オフにする" is never cut in its middle.
// A space inside a word (one kept with the closing sign after it) never starts or ends a piece.
std::vector<std::string_view> SplitIntoPieces(std::string_view word, WordBreak wordBreak, bool marked) {
  std::vector<std::string_view> pieces;
  std::size_t pieceStart = 0;
  char32_t previous = 0;
  std::size_t i = 0;
  while (i < word.size()) {
    const std::size_t length = ClusterLength(word, i);
    const char32_t current = DecodeAt(word, i, CodepointLength(static_cast<unsigned char>(word[i])));
    if (current == kBreakMarkCode) {
      if (i > pieceStart) pieces.push_back(word.substr(pieceStart, i - pieceStart));
      pieceStart = i + length;
      previous = 0;
      i += length;
      continue;
    }
    const bool byCharacters = !marked || wordBreak == WordBreak::Anywhere;
    bool allows = byCharacters && (wordBreak == WordBreak::Anywhere || BreaksBetweenCharacters(previous) ||
                                   BreaksBetweenCharacters(current));
    if (byCharacters && IsThai(previous) && IsThai(current)) {
      allows = ThaiAllows(previous, current, IsSilencedCluster(word, i, length));
    }
    if (i > pieceStart && allows && previous != ' ' && current != ' ' && !IsLineStartForbidden(current) &&
        !IsLineEndForbidden(previous)) {
      pieces.push_back(word.substr(pieceStart, i - pieceStart));
      pieceStart = i;
    }
    previous = current;
    i += length;
  }
  if (pieceStart < word.size() || pieces.empty()) pieces.push_back(word.substr(pieceStart));
  return pieces;
}

// The words of a paragraph, split at spaces; a word that starts with a sign no line may start
// with ("ๆ", "!") stays with the word before it, space and all.
std::vector<std::string_view> SplitIntoWords(std::string_view paragraph) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string_view::npos) end = paragraph.size();
    const std::string_view word = paragraph.substr(start, end - start);
    const char32_t first = FirstCodepoint(word);
    if (!words.empty() && !words.back().empty() && (IsLineStartForbidden(first) || IsThaiClosing(first))) {
      const std::size_t from = static_cast<std::size_t>(words.back().data() - paragraph.data());
      words.back() = paragraph.substr(from, end - from);
    } else {
      words.push_back(word);
    }
    start = end + 1;
  }
  return words;
}

class LineBuilder {
 public:
  LineBuilder(platform::RenderBackend& renderer, platform::FontId font, float maxWidth, std::vector<std::string>& lines)
      : _renderer(renderer), _font(font), _maxWidth(maxWidth), _lines(lines) {}

  // Adds a piece, after a space when it starts a word that is not the line's first.
  void Add(std::string_view piece, bool afterSpace, bool mayBreakCharacters) {
    const std::string candidate = _current.empty() ? std::string(piece)
                                                   : _current + (afterSpace ? " " : "") + std::string(piece);
    if (Width(_renderer, _font, candidate) <= _maxWidth) {
      _current = candidate;
      return;
    }
    if (!_current.empty()) {
      _lines.push_back(_current);
      _current.clear();
    }
    if (Width(_renderer, _font, piece) <= _maxWidth || !mayBreakCharacters) {
      _current = std::string(piece);
      return;
    }
    // A piece wider than the line on its own (a long run of punctuation): by characters.
    std::size_t i = 0;
    while (i < piece.size()) {
      const std::size_t length = ClusterLength(piece, i);
      const std::string next = _current + std::string(piece.substr(i, length));
      if (!_current.empty() && Width(_renderer, _font, next) > _maxWidth) {
        _lines.push_back(_current);
        _current = std::string(piece.substr(i, length));
      } else {
        _current = next;
      }
      i += length;
    }
  }

  void Finish() { _lines.push_back(_current); }

 private:
  platform::RenderBackend& _renderer;
  platform::FontId _font;
  float _maxWidth;
  std::vector<std::string>& _lines;
  std::string _current;
};

void WrapParagraph(platform::RenderBackend& renderer, platform::FontId font, std::string_view paragraph,
                   float maxWidth, WordBreak wordBreak, bool marked, std::vector<std::string>& lines) {
  LineBuilder builder(renderer, font, maxWidth, lines);
  for (const std::string_view word : SplitIntoWords(paragraph)) {
    bool first = true;
    for (const std::string_view piece : SplitIntoPieces(word, wordBreak, marked)) {
      builder.Add(piece, first, wordBreak == WordBreak::Anywhere);
      first = false;
    }
  }
  builder.Finish();
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(WithoutBreakMarks(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

float Widest(platform::RenderBackend& renderer, platform::FontId font, const std::vector<std::string>& lines) {
  float widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, Width(renderer, font, line));
  return widest;
}

// Texts of up to this many lines are balanced.
constexpr std::size_t kBalancedLinesAtMost = 4;

// The same text in as many lines, wrapped at the narrowest width that still needs no more, so
// the lines come out about as long as each other instead of a full line and a lone word.
std::vector<std::string> Balance(platform::RenderBackend& renderer, platform::FontId font, std::string_view text,
                                 WordBreak wordBreak, std::vector<std::string> lines) {
  if (lines.size() < 2 || lines.size() > kBalancedLinesAtMost) return lines;
  float fits = Widest(renderer, font, lines);
  float tooNarrow = fits / static_cast<float>(lines.size() + 1);
  while (fits - tooNarrow > 1) {
    const float width = (fits + tooNarrow) / 2;
    std::vector<std::string> trial = WrapText(renderer, font, text, width, wordBreak);
    if (trial.size() == lines.size() && Widest(renderer, font, trial) <= width) {
      fits = width;
      lines = std::move(trial);
    } else {
      tooNarrow = width;
    }
  }
  return lines;
}

// Measured sizes are whole pixels and a box is not: a text up to this much larger than its box
// still fits it.
constexpr float kFitSlack = 1;

bool Fits(platform::RenderBackend& renderer, platform::FontId font, const std::vector<std::string>& lines,
          float boxWidth, float boxHeight) {
  float widest = 0;
  float height = 0;
  for (const std::string& line : lines) {
    const platform::TextureSize measured = renderer.MeasureText(font, line.empty() ? " " : line);
    widest = std::max(widest, static_cast<float>(measured.width));
    height += static_cast<float>(measured.height);
  }
  return widest <= boxWidth + kFitSlack && height <= boxHeight + kFitSlack;
}

constexpr int kSmallestPixels = 6;

int NextSmaller(int pixels) { return pixels * 9 / 10; }

}  // namespace

std::string WithoutBreakMarks(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t mark = text.find(kBreakMark, at);
    clean.append(text.substr(at, mark == std::string_view::npos ? std::string_view::npos : mark - at));
    if (mark == std::string_view::npos) break;
    at = mark + kBreakMark.size();
  }
  return clean;
}

std::vector<std::string> WrapText(platform::RenderBackend& renderer, platform::FontId font, std::string_view text,
                                  float maxWidth, WordBreak wordBreak) {
  std::vector<std::string> lines;
  const bool marked = text.find(kBreakMark) != std::string_view::npos;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    WrapParagraph(renderer, font, text.substr(start, end - start), maxWidth, wordBreak, marked, lines);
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

bool IsLineStartForbidden(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"!),.:;?]}%\u00BB\u2019\u201D\u2026\u2025\u203C\u2047\u2048\u2049"
      U"\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301F\u3005\u303B"
      U"\u309B\u309C\u309D\u309E\u30A0\u30FB\u30FC\u30FD\u30FE"
      U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
      U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
      U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E\uFF60\uFF61\uFF63\uFF64\uFF65\uFF70";
  return kClosing.find(c) != std::u32string_view::npos || (c >= 0x31F0 && c <= 0x31FF);
}

bool IsLineEndForbidden(char32_t c) {
  static constexpr std::u32string_view kOpening =
      U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D"
      U"\uFF08\uFF3B\uFF5B\uFF5F\uFF62";
  return kOpening.find(c) != std::u32string_view::npos;
}

FittedText FitText(platform::RenderBackend& renderer, const std::function<platform::FontId(int)>& fontAt,
                   std::string_view text, float boxWidth, float boxHeight, int startPixels, bool wrap) {
  FittedText fitted{startPixels, SplitLines(text)};
  const auto tryAt = [&](int pixels, std::optional<WordBreak> wordBreak) {
    const platform::FontId font = fontAt(pixels);
    if (font == 0) return false;
    fitted.pixels = pixels;
    // Lines are wrapped at the width that fits, slack included: a line that fits the box whole
    // is not split, so wrapping never makes a label smaller than keeping it on one line would.
    fitted.lines = wordBreak ? WrapText(renderer, font, text, boxWidth + kFitSlack, *wordBreak) : SplitLines(text);
    if (!Fits(renderer, font, fitted.lines, boxWidth, boxHeight)) return false;
    if (wordBreak) fitted.lines = Balance(renderer, font, text, *wordBreak, std::move(fitted.lines));
    return true;
  };
  if (!wrap) {
    for (int pixels = startPixels; pixels >= kSmallestPixels; pixels = NextSmaller(pixels)) {
      if (tryAt(pixels, std::nullopt)) return fitted;
    }
    return fitted;
  }
  // Words stay whole down to half the size; only then may a word break inside.
  const int wholeWordsDownTo = std::max(kSmallestPixels, startPixels / 2);
  for (int pixels = startPixels; pixels >= wholeWordsDownTo; pixels = NextSmaller(pixels)) {
    if (tryAt(pixels, WordBreak::Script)) return fitted;
  }
  for (int pixels = startPixels; pixels >= kSmallestPixels; pixels = NextSmaller(pixels)) {
    if (tryAt(pixels, WordBreak::Anywhere)) return fitted;
  }
  return fitted;
}

}  // namespace engine
