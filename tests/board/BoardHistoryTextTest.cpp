// The two stored texts of the undo history.
#include <gtest/gtest.h>

#include "board/BoardHistoryText.h"

namespace glyphora::test {
namespace {

// The score text has one number per state, so three states go with "0-12-14". Comparing whole
// histories shows that order and values survive the trip through text.
TEST(BoardHistoryText, WritesAndReadsBackTheSameHistory) {
  const BoardHistory history{{{0, 2, 0, 1}, {3, 0, 0, 1}, {3, 1, 0, 1}}, {0, 12, 14}};
  const std::string states = BoardHistoryText::FormatStates(history.states);
  const std::string scores = BoardHistoryText::FormatScores(history.scores);
  EXPECT_EQ(states, "0-2-0-1/3-0-0-1/3-1-0-1");
  EXPECT_EQ(scores, "0-12-14");
  const Result<BoardHistory> read = BoardHistoryText::Parse(states, scores);
  ASSERT_TRUE(read.IsOk()) << read.Error();
  EXPECT_EQ(read.Value(), history);
}

// One state leaves nothing to step back to. The result is an empty history and not an error, which
// lets a caller tell "nothing to continue" from damaged text.
TEST(BoardHistoryText, ASingleStateOrScoreIsNotRead) {
  const Result<BoardHistory> read = BoardHistoryText::Parse("0-2-0-1", "7");
  ASSERT_TRUE(read.IsOk());
  EXPECT_TRUE(read.Value().states.empty());
  EXPECT_TRUE(read.Value().scores.empty());
}

// Doubled and trailing separators add no level, state or score: "3-4-/" is the single state {3,
// 4}.
TEST(BoardHistoryText, EmptyTokensAreSkipped) {
  const Result<BoardHistory> read = BoardHistoryText::Parse("1--2/3-4-/", "5--6");
  ASSERT_TRUE(read.IsOk()) << read.Error();
  EXPECT_EQ(read.Value().states, (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));
  EXPECT_EQ(read.Value().scores, (std::vector<int>{5, 6}));
}

// Each pair has one bad token: a plus sign, a blank, a hex prefix, a number one above the largest
// int32, and a fraction.
TEST(BoardHistoryText, RejectsTextThatIsNotDecimalIntegers) {
  for (const auto& [states, scores] : std::vector<std::pair<std::string, std::string>>{
           {"1-2/3-+4", "0-1"}, {"1-2/3- 4", "0-1"}, {"1-2/3-4", "0-0x1"}, {"1-2/3-2147483648", "0-1"}, {"1-2/3-4", "0-1.5"}}) {
    EXPECT_FALSE(BoardHistoryText::Parse(states, scores).IsOk()) << states << " / " << scores;
  }
  // All numbers are readable here; three states against two scores is what fails.
  const Result<BoardHistory> unequal = BoardHistoryText::Parse("1/2/3", "0-1");
  ASSERT_FALSE(unequal.IsOk());
  EXPECT_EQ(unequal.Error(), "No Matching");
}

// The arguments after the history are the side length and the highest level allowed, and an empty
// string means playable. Side 2 needs 4 levels per state, so side 3 refuses the same history, and
// a limit of 8 refuses its level 9. The last history fails because its newest board is empty.
TEST(BoardHistoryText, APlayableHistoryFitsTheBoardAndTheAge) {
  const BoardHistory fits{{{0, 1, 0, 9}, {2, 0, 0, 9}}, {0, 4}};
  EXPECT_EQ(BoardHistoryText::CheckPlayable(fits, 2, 9), "");
  EXPECT_NE(BoardHistoryText::CheckPlayable(fits, 2, 8), "");
  EXPECT_NE(BoardHistoryText::CheckPlayable(fits, 3, 9), "");
  EXPECT_NE(BoardHistoryText::CheckPlayable({{{1, 1, 1, 1}, {0, 0, 0, 0}}, {0, 4}}, 2, 9), "");
}

}  // namespace
}  // namespace glyphora::test
