/*
 * Pins the direction arithmetic and a few table entries to literal values, so a change to either
 * shows up here.
 */
#include "data/Constants_Glyphora.h"

#include <gtest/gtest.h>

namespace glyphora {
namespace {

TEST(Direction, OppositeIsThreeMinusAndStepsBack) {
  for (const Direction d : {Direction::Upper, Direction::Left, Direction::Right, Direction::Lower}) {
    const Direction opposite = OppositeDirection(d);
    // The codes of two opposite directions add up to 3, so the enumerators cannot be reordered
    // freely.
    EXPECT_EQ(static_cast<int>(opposite), 3 - static_cast<int>(d));
    EXPECT_EQ(DirectionRowStep(d) + DirectionRowStep(opposite), 0);
    EXPECT_EQ(DirectionColumnStep(d) + DirectionColumnStep(opposite), 0);
    EXPECT_EQ(std::abs(DirectionRowStep(d)) + std::abs(DirectionColumnStep(d)), 1);  // one tile, one axis
  }
  // Upper changes the column step and Right the row step, so the row index runs horizontally.
  EXPECT_EQ(DirectionColumnStep(Direction::Upper), 1);
  EXPECT_EQ(DirectionRowStep(Direction::Right), 1);
  EXPECT_EQ(OppositeDirection(Direction::None), Direction::None);
  EXPECT_EQ(DirectionRowStep(Direction::None) + DirectionColumnStep(Direction::None), 0);
}

TEST(Constants_Glyphora, ChinaAddsItsOwnSantaChance) {
  // Egypt and China share the cool time and starting chance but not the chance added per roll.
  EXPECT_EQ(Constants_Glyphora::_nextSantaCoolTime[6], Constants_Glyphora::_nextSantaCoolTime[7]);
  EXPECT_EQ(Constants_Glyphora::_santaPercentage[6], Constants_Glyphora::_santaPercentage[7]);
  // The f suffix matters: 0.02 as a double is not equal to the nearest float, and the comparison
  // is exact.
  EXPECT_EQ(Constants_Glyphora::_santaPlusPercentage[6], 0.02f);
  EXPECT_EQ(Constants_Glyphora::_santaPlusPercentage[7], 0.35f);
}

TEST(Constants_Glyphora, ServerAddressEndsInLive) {
  EXPECT_TRUE(Constants_Glyphora::_gameDataServerUrl.ends_with("/live"));
  EXPECT_EQ(Constants_Glyphora::AgeNameTextId(7), "Age_7");
}

}  // namespace
}  // namespace glyphora
