// The autoplay bot's rules and a short autoplay run through the real play scene.
#include <sstream>

#include "SessionFixture.h"
#include "session/Autoplay.h"
#include "session/AutoplayBot.h"

namespace glyphora::test {
namespace {

using Dir = Direction;

TEST(AutoplayBot, SimulatesTheMoveRules) {
  // 2 x 2 boards keep the cases readable: cells (0,0), (0,1), (1,0), (1,1).
  struct Case {
    std::vector<int> before;
    Dir dir;
    std::vector<int> after;
    int points;
  };
  const Case cases[] = {
      {{2, 2, 0, 0}, Dir::Upper, {0, 3, 0, 0}, 10},
      {{2, 2, 0, 0}, Dir::Lower, {3, 0, 0, 0}, 10},
      {{2, 0, 2, 0}, Dir::Right, {0, 0, 3, 0}, 10},
      {{2, 0, 2, 0}, Dir::Left, {3, 0, 0, 0}, 10},
      {{9, 9, 0, 0}, Dir::Upper, {9, 9, 0, 0}, 0},
      {{1, 2, 2, 1}, Dir::Upper, {1, 2, 2, 1}, 0},
  };
  for (const Case& c : cases) {
    const SimulatedMove move = AutoplayBot::Simulate(c.before, 2, c.dir, 9);
    EXPECT_EQ(move.levels, c.after);
    EXPECT_EQ(move.mergePoints, c.points);
    EXPECT_EQ(move.moved, c.before != c.after);
  }
  const SimulatedMove line = AutoplayBot::Simulate({2, 2, 2, 2, 0, 2, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}, 4, Dir::Lower, 9);
  EXPECT_EQ(line.levels, (std::vector<int>{3, 3, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(line.mergePoints, 30);
}

TEST(AutoplayBot, PrefersTheMoveThatMergesMost) {
  // Row 0 holds a pair of 3s; column 0 holds a pair of 1s: the row earns more.
  const std::vector<int> levels{3, 3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  const Dir dir = AutoplayBot::Choose(levels, 4, 9);
  EXPECT_TRUE(dir == Dir::Upper || dir == Dir::Lower);
  EXPECT_EQ(AutoplayBot::Choose({1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1}, 4, 9), Dir::Upper);
}

TEST_F(SessionTest, AutoplayPlaysGamesInEveryAgeAndChecksEachMove) {
  Open({.age = 4});
  std::ostringstream out;
  EXPECT_EQ(RunAutoplay(*engine, 9, out), 0) << out.str();
  const std::string summary = out.str();
  EXPECT_NE(summary.find("autoplay: 9 games"), std::string::npos) << summary;
  for (const char* age : {"age 0 Stone: 1 games", "age 4 Global: 2 games", "age 5 Space: 1 games"}) {
    EXPECT_NE(summary.find(age), std::string::npos) << summary;
  }
  EXPECT_EQ(data->_playerStat._selectedAgeIndex, 4);  // the ninth game came back to the first age
}

TEST(AutoplayScene, BuildsItsOwnSceneWhenNoneIsLoaded) {
  platform::SetLogEcho(false);
  engine::EngineConfig config;
  config.assetRoot = GLYPHORA_ASSET_DIR;
  engine::Engine engine(std::move(config));
  std::ostringstream out;
  EXPECT_EQ(RunAutoplay(engine, 1, out), 0) << out.str();
  EXPECT_NE(PlaySceneManager::GetSharedInstance(), nullptr);
}

}  // namespace
}  // namespace glyphora::test
