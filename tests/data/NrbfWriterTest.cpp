/*
 * Checks NrbfWriter in two ways. Its output for the exact_capacity record must equal the stored
 * fixture byte for byte, and records of other shapes must come back unchanged when NrbfReader
 * reads what was written. The second check alone would miss a format mistake that writer and
 * reader share.
 */
#include "data/NrbfWriter.h"

#include <gtest/gtest.h>

#include "NrbfFixtures.h"
#include "data/GameDataManager.h"
#include "data/NrbfReader.h"

namespace glyphora {
namespace {

TEST(NrbfWriter, WritesTheStandardWritersBytesForExactCapacityLists) {
  const PlayerStatistics record = fixtures::ExpectedRecord("exact_capacity");
  const std::vector<std::uint8_t> expected = fixtures::RecordBytes("exact_capacity");
  const std::vector<std::uint8_t> written = NrbfWriter::WritePlayerStatistics(record);
  // Equal sizes are required first, because the loop indexes both buffers with one counter.
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    ASSERT_EQ(written[i], expected[i]) << "first difference at byte " << i;
  }
}

PlayerStatistics PlayedRecord() {
  PlayerStatistics record = GameDataManager::NewRecord();
  record._isAgeUnlock.push_back(false);  // a ninth age from some later build
  record._unlockBuildingIndex = {8, 10, 3, 0, 0, 20, 1, 17, 2};
  record._unlockBuildingRewardIndex[0] = {1, 1, 1, 1, 1, 0, 0, 0, 1};
  record._unlockBuildingRewardIndex[2] = {};
  record._unlockBuildingRewardIndex.push_back({1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
  record._selectedAgeIndex = 5;
  record._rewindItemCount = 0;
  record._clearItemCount = 17;
  // Negative on purpose: the round trip must return it as it is, since clamping belongs to loading
  // in GameDataManager.
  record._levelUpItemCount = -3;
  record._bestScore = 2147483647;
  record._isAdViewSort = true;
  return record;
}

class RoundTrip : public ::testing::TestWithParam<PlayerStatistics> {};

TEST_P(RoundTrip, ReadsBackTheRecordItWrote) {
  const auto result = NrbfReader::ReadPlayerStatistics(NrbfWriter::WritePlayerStatistics(GetParam()));
  ASSERT_TRUE(result.IsOk()) << result.Error();
  EXPECT_EQ(result.Value().record, GetParam());
  EXPECT_TRUE(result.Value().missingMembers.empty());
}

INSTANTIATE_TEST_SUITE_P(NrbfWriter, RoundTrip,
                         ::testing::Values(PlayerStatistics{}, GameDataManager::NewRecord(), PlayedRecord()));

}  // namespace
}  // namespace glyphora
