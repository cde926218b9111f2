// The games list of the remote settings file: what is shown, what is left out, and the stored
// reward key that outside text never reaches as it is.
#include <gtest/gtest.h>

#include "ui/moregames/MoreGamesList.h"

namespace glyphora {
namespace {

struct ListCase {
  const char* name;
  const char* settings;
  std::size_t count;
};

TEST(MoreGamesList, KeepsOnlyGamesWithATitleAndAWebAddress) {
  const ListCase cases[] = {
      {"no list", R"({"last_version_aos": 5})", 0},
      {"not JSON", "<html>", 0},
      {"list is not an array", R"({"games": {"title": "A"}})", 0},
      {"one good game", R"({"games": [{"title": "A", "url": "https://a.example/app"}]})", 1},
      {"no title", R"({"games": [{"url": "https://a.example/app"}]})", 0},
      {"not a web address", R"({"games": [{"title": "A", "url": "javascript:void"}]})", 0},
      {"not an object", R"({"games": [7, {"title": "B", "url": "http://b.example"}]})", 1},
  };
  for (const ListCase& c : cases) EXPECT_EQ(MoreGamesList::Parse(c.settings).size(), c.count) << c.name;
}

TEST(MoreGamesList, ReadsIconsRewardsAndSafeIds) {
  const std::vector<MoreGamesEntry> games = MoreGamesList::Parse(R"({"games": [
    {"id": "tile-quest", "title": "Tile Quest", "icon": "Sprites/UI/Icons/Star", "url": "https://s.example/1", "reward": "wand"},
    {"id": "../../evil key", "title": "Sky", "icon": "https://cdn.example/sky.png", "url": "https://s.example/2", "reward": "cleaner"},
    {"title": "Far", "icon": "../../../etc/passwd", "url": "https://s.example/3", "reward": "gold"}]})");
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(games[0].id, "tile-quest");
  EXPECT_EQ(games[0].iconPath, "Sprites/UI/Icons/Star");
  EXPECT_EQ(games[0].reward, ItemType::LevelUp);
  EXPECT_EQ(MoreGamesList::RewardKey(games[0]), "MoreGamesReward_tile-quest");
  // An id with other characters is replaced by one made from the store address.
  EXPECT_EQ(games[1].id.size(), 16u);
  EXPECT_EQ(games[1].id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(games[1].iconUrl, "https://cdn.example/sky.png");
  EXPECT_EQ(games[1].reward, ItemType::Clear);
  EXPECT_TRUE(games[2].iconPath.empty() && games[2].iconUrl.empty()) << "a path outside the pictures is not used";
  EXPECT_EQ(games[2].reward, ItemType::Undo) << "an unknown reward gives an undo";
  EXPECT_NE(games[1].id, games[2].id);
  EXPECT_EQ(MoreGamesList::IconFileName("https://cdn.example/sky.png").find('/'), std::string::npos);
}

}  // namespace
}  // namespace glyphora
