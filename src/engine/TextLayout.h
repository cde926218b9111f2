#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RenderBackend.h"

namespace engine {

// How freely a line may break inside a run of text without spaces.
enum class WordBreak {
  // Only where the script breaks between characters (Chinese, Japanese, Thai); Latin, Cyrillic
  // and Hangul words stay whole even when one is wider than the line.
  Script,
  // Between any two characters, for a word that is wider than the line on its own.
  Anywhere,
};

// Breaks text into lines no wider than `maxWidth` pixels: at spaces and line feeds, and inside
// runs without spaces as `wordBreak` allows. A character is kept with the marks drawn on it, no
// line starts with closing punctuation, a prolonged-sound mark or a small kana ("？", "！",
// "ー", "、", "。", "」", "っ", ...), and no line ends with an opening bracket ("「", "（", ...).
// A text that marks its breaks with zero-width spaces (U+200B, as the string table does between
// Thai words and Japanese phrases; the marks are left out of the lines) breaks inside a run
// without spaces at those marks only, unless words must break. Thai text without marks breaks at
// syllable edges its letters show (never after เ แ โ ใ ไ, nor before ะ า ๆ ฯ or a silenced
// consonant).
std::vector<std::string> WrapText(platform::RenderBackend& renderer, platform::FontId font, std::string_view text,
                                  float maxWidth, WordBreak wordBreak = WordBreak::Anywhere);
std::string JoinLines(const std::vector<std::string>& lines);
// The text with its zero-width break marks left out, as a single line shows it.
std::string WithoutBreakMarks(std::string_view text);

// Whether a line may not start with `c` (closing punctuation and the like) / may not end with it
// (opening brackets).
bool IsLineStartForbidden(char32_t c);
bool IsLineEndForbidden(char32_t c);

// A text laid out in its box: the pixel size it is drawn at and its lines.
struct FittedText {
  int pixels = 0;
  std::vector<std::string> lines;
};

// Lays a text out in a box of `boxWidth` x `boxHeight` pixels, starting at `startPixels` and
// going down in steps of a tenth (not below 6 px) until it fits. Wrapping comes first: at each
// size the text is wrapped without breaking words (WordBreak::Script), and only when no size
// fits that way are words broken. A wrapped text comes out in balanced lines (about equally
// long, no lone word under a full line). `fontAt` opens the label's font at a pixel size (0:
// none). A text that does not wrap is kept on one line.
FittedText FitText(platform::RenderBackend& renderer, const std::function<platform::FontId(int)>& fontAt,
                   std::string_view text, float boxWidth, float boxHeight, int startPixels, bool wrap);

}  // namespace engine
