/*
 * Turns the undo history into its two stored texts and back, and judges whether a history that was
 * read fits a given board. Parse cuts the texts into pieces with Split, converts each with
 * ParseNumber and stops at the first bad token. It compares only the number of states with the
 * number of scores; the length of a state and the range of its levels are left to CheckPlayable,
 * which needs the board's size and wonder level.
 */
#include "board/BoardHistoryText.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace glyphora {
namespace {

// Keeps empty pieces and returns at least one: "" gives one empty piece, "5-" gives "5" and "".
// The pieces are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// A decimal integer made of digits only that fits an int.
std::optional<int> ParseNumber(std::string_view token) {
  // The digit test comes first because from_chars alone would accept a leading minus sign.
  if (token.empty() || !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  // Digits can still be too large for an int: 2147483648 ends here with an out-of-range error.
  if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view token) {
  constexpr std::size_t kShown = 20;
  return "\"" + std::string(token.substr(0, kShown)) + (token.size() > kShown ? "...\"" : "\"");
}

template <class Numbers>
std::string Join(const Numbers& numbers, char separator) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += separator;
    text += std::to_string(numbers[i]);
  }
  return text;
}

}  // namespace

// A single state is written without "/", so Parse reads it back as no states at all.
std::string BoardHistoryText::FormatStates(const std::vector<std::vector<int>>& states) {
  std::string text;
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (i > 0) text += '/';
    text += Join(states[i], '-');
  }
  return text;
}

std::string BoardHistoryText::FormatScores(const std::vector<int>& scores) { return Join(scores, '-'); }

Result<BoardHistory> BoardHistoryText::Parse(std::string_view undoData, std::string_view prevScoreData) {
  BoardHistory history;
  const std::vector<std::string_view> statePieces = Split(undoData, '/');
  if (statePieces.size() > 1) {
    for (std::string_view piece : statePieces) {
      // A trailing separator adds a piece but no state: "1-2/" has two pieces, passes the size
      // test above and gives the one state {1, 2}.
      if (piece.empty()) continue;
      std::vector<int> state;
      for (std::string_view token : Split(piece, '-')) {
        if (token.empty()) continue;
        const std::optional<int> level = ParseNumber(token);
        if (!level) return Result<BoardHistory>::Error("the board states hold " + Quoted(token) + ", not a decimal integer");
        state.push_back(*level);
      }
      history.states.push_back(std::move(state));
    }
  }
  const std::vector<std::string_view> scorePieces = Split(prevScoreData, '-');
  if (scorePieces.size() > 1) {
    for (std::string_view piece : scorePieces) {
      if (piece.empty()) continue;
      const std::optional<int> score = ParseNumber(piece);
      if (!score) return Result<BoardHistory>::Error("the scores hold " + Quoted(piece) + ", not a decimal integer");
      history.scores.push_back(*score);
    }
  }
  // Also catches one text being read while the other counts as empty: "1-0/1-2" with the scores
  // "5" gives two states against no scores.
  if (history.states.size() != history.scores.size()) return Result<BoardHistory>::Error("No Matching");
  return Result<BoardHistory>::Ok(std::move(history));
}

std::string BoardHistoryText::CheckPlayable(const BoardHistory& history, int size, int wonderLevel) {
  // Multiplied as size_t, so that the product is not limited to the range of int.
  const std::size_t cells = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  for (std::size_t i = 0; i < history.states.size(); ++i) {
    const std::vector<int>& state = history.states[i];
    if (state.size() != cells) {
      return "state " + std::to_string(i) + " has " + std::to_string(state.size()) + " levels, not " + std::to_string(cells) +
             " for a " + std::to_string(size) + " x " + std::to_string(size) + " board";
    }
    for (int level : state) {
      if (level < 0 || level > wonderLevel) {
        return "state " + std::to_string(i) + " holds level " + std::to_string(level) + ", outside 0 ... " + std::to_string(wonderLevel);
      }
    }
  }
  // An empty history passes, since there is no newest state to look at.
  if (!history.states.empty()) {
    const std::vector<int>& newest = history.states.back();
    if (std::all_of(newest.begin(), newest.end(), [](int level) { return level == 0; })) return "the newest state holds no building";
  }
  return {};
}

}  // namespace glyphora
