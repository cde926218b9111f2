// The Santa of the real play scene: when the session sends him, his walk and the gift he leaves.
#include "GiftSceneFixture.h"
#include "engine/components/ClipPlayer.h"
#include "engine/components/SkeletonAnimation.h"

namespace glyphora::test {
namespace {

using Dir = Direction;

class SantaTest : public GiftSceneTest {
 protected:
  engine::SceneObject& Figure() const { return *santa->Owner().Find("Santa"); }
  engine::SceneObject& GiftBox() const { return *santa->Owner().Find("GiftAnchor/SantaGiftBox"); }
  engine::SceneObject& GiftAnchor() const { return *santa->Owner().Find("GiftAnchor"); }
  std::string Animation() const { return Figure().GetComponent<engine::SkeletonAnimation>()->CurrentAnimation(); }
  std::string Clip() const { return Figure().GetComponent<engine::ClipPlayer>()->Current(); }

  // Effective moves until the session sends Santa or `maxMoves` have been made.
  void MoveUntilSanta(int maxMoves) {
    for (int move = 0; move < maxMoves && hud.santas == 0; ++move) {
      Place(OneBuilding(move % 4, 0, 1));
      session->ProcessSwipe(Dir::Upper);
      engine->RunSeconds(0.2f, kFrame);
    }
  }
};

TEST_F(SantaTest, TheSessionSendsSantaOnlyInNovemberAndDecember) {
  struct Case {
    int month;
    bool comes;
  };
  for (const Case c : {Case{11, true}, Case{12, true}, Case{1, false}, Case{2, false}, Case{6, false}}) {
    SCOPED_TRACE("month " + std::to_string(c.month));
    OpenGifts({.now = {2026, c.month, 10, 12, 0, 0}});
    MoveUntilSanta(200);
    EXPECT_EQ(hud.santas > 0, c.comes);
    EXPECT_EQ(santa->IsWalking(), c.comes);
    EXPECT_EQ(Figure().IsActiveInHierarchy(), c.comes);
    hud = RecordingHud{};
    engine.reset();
  }
}

TEST_F(SantaTest, TheWalkLeavesTheGiftAndAlternatesItsDirection) {
  OpenGifts({.now = {2026, 12, 1, 12, 0, 0}});
  EXPECT_FALSE(Figure().IsActiveInHierarchy());
  EXPECT_FALSE(GiftBox().IsActiveInHierarchy());
  struct Walk {
    const char* clip;
    const char* back;
    const char* front;
    float giftMirror;
  };
  const Walk walks[] = {{"SantaMoveToRightAnimation", "back_totheright", "front_totheright", -1},
                        {"SantaMoveToLeftAnimation", "back_totheleft", "front_totheleft", 1}};
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.clip);
    santa->PlaySantaAction();
    EXPECT_TRUE(Figure().IsActiveInHierarchy());
    EXPECT_EQ(Clip(), w.clip);
    EXPECT_EQ(Animation(), w.back);
    engine->RunSeconds(10.1f, kFrame);
    EXPECT_EQ(Animation(), "");
    engine->RunSeconds(1.0f, kFrame);
    EXPECT_TRUE(GiftBox().IsActiveInHierarchy());
    EXPECT_EQ(GiftAnchor().LocalScale().x, w.giftMirror);
    EXPECT_EQ(GiftBox().GetComponent<engine::ClipPlayer>()->Current(), "GiftAnimation");
    engine->RunSeconds(1.3f, kFrame);
    EXPECT_EQ(Animation(), w.front);
    engine->RunSeconds(10.0f, kFrame);
    EXPECT_FALSE(Figure().IsActiveInHierarchy());
    EXPECT_FALSE(santa->IsWalking());
    // The box waits after Santa has gone.
    EXPECT_TRUE(GiftBox().IsActiveInHierarchy());
  }
}

TEST_F(SantaTest, ANewWalkStartsOverAndTheSpaceBoardWalksHigher) {
  OpenGifts({.now = {2026, 12, 1, 12, 0, 0}, .age = 5});
  santa->PlaySantaAction();
  EXPECT_EQ(santa->Owner().LocalPosition().y, SantaController::kSpacePosition.y);
  engine->RunSeconds(8, kFrame);
  santa->PlaySantaAction();
  engine->RunSeconds(8, kFrame);
  // Still walking in: the first walk did not reach its standing step on the restarted clock.
  EXPECT_EQ(Animation(), "back_totheright");
  engine->RunSeconds(7, kFrame);
  EXPECT_TRUE(santa->GetIsLeft());
  data->_playerStat._selectedAgeIndex = 0;
  santa->PlaySantaAction();
  EXPECT_EQ(santa->Owner().LocalPosition().y, 0);
}

TEST_F(SantaTest, TappingTheGiftGivesOneItemAndRearmsTheSanta) {
  OpenGifts({.now = {2026, 12, 1, 12, 0, 0}});
  MoveUntilSanta(200);
  ASSERT_EQ(hud.santas, 1);
  engine->RunSeconds(12, kFrame);
  ASSERT_TRUE(GiftBox().IsActiveInHierarchy());
  // While the gift waits no further Santa comes, also across game starts.
  session->RegenerateGame();
  MoveUntilSanta(80);
  EXPECT_EQ(hud.santas, 1);
  EXPECT_EQ(session->GetSantaCoolTime(), -1);

  const int total = ItemCount(ItemType::Undo) + ItemCount(ItemType::Clear) + ItemCount(ItemType::LevelUp);
  Tap(*GiftBox().Find("Canvas/GiftButton"));
  EXPECT_FALSE(GiftBox().IsActiveInHierarchy());
  EXPECT_EQ(ItemCount(ItemType::Undo) + ItemCount(ItemType::Clear) + ItemCount(ItemType::LevelUp), total + 1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].count, 1);
  EXPECT_EQ(hud.itemCounts[static_cast<int>(notices[0].type)], ItemCount(notices[0].type));
  EXPECT_EQ(session->GetSantaCoolTime(),
            session->GetMoveCount() + Constants_Glyphora::_nextSantaCoolTime[data->_playerStat._selectedAgeIndex]);
}

TEST_F(SantaTest, TheGiftDrawFavoursUndo) {
  const std::pair<int, ItemType> cases[] = {{0, ItemType::Undo},   {9, ItemType::Undo},   {10, ItemType::Clear},
                                            {12, ItemType::Clear}, {13, ItemType::LevelUp}};
  for (const auto& [k, item] : cases) EXPECT_EQ(SantaController::GiftItemFor(k), item) << k;
}

}  // namespace
}  // namespace glyphora::test
