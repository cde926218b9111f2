#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/Result.h"

namespace glyphora {

// The board states of the undo history (oldest first; each size x size levels in row-major
// order) and the score recorded with each.
struct BoardHistory {
  std::vector<std::vector<int>> states;
  std::vector<int> scores;

  bool operator==(const BoardHistory&) const = default;
};

// The two stored texts of the undo history: "UndoData" holds the states separated by "/", the
// levels of a state separated by "-"; "PrevScoreData" holds the scores separated by "-". All
// numbers are decimal integers without sign or spaces.
class BoardHistoryText {
 public:
  static std::string FormatStates(const std::vector<std::vector<int>>& states);
  static std::string FormatScores(const std::vector<int>& scores);

  // Reads both texts the way the game writes them. A text with a single piece (no "/" in the
  // states, no "-" in the scores) holds nothing to read, and empty tokens are skipped. A token
  // that is not a decimal integer, or does not fit an int, is an error; so are unequal numbers
  // of states and scores ("No Matching").
  static Result<BoardHistory> Parse(std::string_view undoData, std::string_view prevScoreData);

  // Whether a read history can be played on a board of `size` in an age whose wonder is
  // `wonderLevel`: every state has size x size levels in 0 ... wonderLevel, the newest state
  // holds a building. Empty text when it can; otherwise the reason.
  static std::string CheckPlayable(const BoardHistory& history, int size, int wonderLevel);
};

}  // namespace glyphora
