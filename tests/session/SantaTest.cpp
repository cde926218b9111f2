// The Santa of the real play scene: when the session sends him, his walk and the gift he leaves.
#include "GiftSceneFixture.h"
#include "engine/components/ClipPlayer.h"
#include "engine/components/SkeletonAnimation.h"
#include "board/TileController.h"
#include "engine/CanvasMapping.h"
#include "ui/hud/HudPanelRouter.h"

#include <cmath>
#include <optional>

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

TEST_F(SantaTest, ANewWalkStartsOver) {
  OpenGifts({.now = {2026, 12, 1, 12, 0, 0}});
  santa->PlaySantaAction();
  engine->RunSeconds(8, kFrame);
  santa->PlaySantaAction();
  engine->RunSeconds(8, kFrame);
  // Still walking in: the first walk did not reach its standing step on the restarted clock.
  EXPECT_EQ(Animation(), "back_totheright");
  engine->RunSeconds(7, kFrame);
  EXPECT_TRUE(santa->GetIsLeft());
}

// Whether the interface rectangle `object` covers part of a tile of the board: the tiles'
// outlines (surface and visible sides) are brought onto the canvas and walked in small steps.
bool CoversATile(engine::Engine& engine, const PlayBoardController& board, const engine::SceneObject& object) {
  const engine::Vec2 centre = object.CanvasCenter();
  const engine::Vec2 half = object.CanvasSize() * 0.5f;
  const engine::Vec2 screen = engine.ScreenSize();
  const engine::CanvasMapping mapping = engine::CanvasMapping::ForScreen(screen);
  for (int row = 0; row < board.GetMapSize(); ++row) {
    for (int column = 0; column < board.GetMapSize(); ++column) {
      const engine::SceneObject& tile = board.GetTile(row, column)->Owner();
      const engine::Vec3 at = tile.WorldPosition();
      const engine::Vec3 scale = tile.WorldScale();
      const float w = PlayBoardController::_tileWidth / 2 * scale.x;
      const float h = PlayBoardController::_tileHeight / 2 * scale.y;
      const float side = 0.22f * scale.y;
      // The outline and, inside it, the surface's centre lines, so a rectangle lying wholly
      // within a tile is caught too.
      const engine::Vec2 path[] = {{0, h}, {-w, 0}, {-w, -side}, {0, -h - side}, {w, -side}, {w, 0}, {0, h},
                                   {0, -h}, {-w, 0}, {w, 0}};
      for (std::size_t i = 0; i + 1 < std::size(path); ++i) {
        for (float t = 0; t <= 1.0f; t += 0.05f) {
          const engine::Vec2 p = path[i] + (path[i + 1] - path[i]) * t;
          const engine::Vec2 onCanvas =
              mapping.ToCanvas(engine.MainCamera().WorldToScreen({at.x + p.x, at.y + p.y, 0}, screen));
          if (std::fabs(onCanvas.x - centre.x) < half.x && std::fabs(onCanvas.y - centre.y) < half.y) return true;
        }
      }
    }
  }
  return false;
}

// Santa never walks or stands on the board's tiles, where he would hide a building, and his gift
// lands beside the board; with the direction pad shown he takes the corner away from it.
TEST_F(SantaTest, SantaAndHisGiftStayOffTheTiles) {
  const struct {
    int age;
    std::optional<engine::Vec2> pad;
    bool expectLeft;
  } cases[] = {{0, std::nullopt, false}, {0, std::nullopt, true}, {5, std::nullopt, false},
               {5, std::nullopt, true},  {0, engine::Vec2{-255, -255}, false}, {0, engine::Vec2{255, -255}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("age " + std::to_string(c.age) + (c.pad ? " with the pad" : "") + (c.expectLeft ? " left" : " right"));
    OpenGifts({.now = {2026, 12, 1, 12, 0, 0}, .age = c.age});
    // The walks alternate: the second walk of a scene goes left.
    if (!c.pad && c.expectLeft) {
      santa->PlaySantaAction();
      engine->RunSeconds(23, kFrame);
    }
    HudPanelRouter::Get().controllerCentre = [pad = c.pad] { return pad; };
    santa->PlaySantaAction();
    EXPECT_EQ(Clip(), c.expectLeft ? "SantaMoveToLeftAnimation" : "SantaMoveToRightAnimation");
    for (float t = 0; t < 22.3f; t += 0.5f) {
      EXPECT_FALSE(CoversATile(*engine, *board, Figure())) << "at " << t << " s";
      if (GiftBox().IsActiveInHierarchy()) {
        EXPECT_FALSE(CoversATile(*engine, *board, GiftBox())) << "the gift at " << t << " s";
      }
      engine->RunSeconds(0.5f, kFrame);
    }
    EXPECT_TRUE(GiftBox().IsActiveInHierarchy());
    HudPanelRouter::Get().controllerCentre = nullptr;
  }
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
