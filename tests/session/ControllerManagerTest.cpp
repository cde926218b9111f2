#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "../support/WindowResize.h"
#include "engine/CanvasMapping.h"
#include "engine/components/Image.h"
#include "board/TileController.h"
#include "session/ControllerManager.h"
#include "session/LongClickButton.h"
#include "ui/ages/AgeSelectSlide.h"
#include "ui/hud/HudPanelRouter.h"

namespace glyphora::test {
namespace {

using Type = platform::InputEvent::Type;

struct PadCase {
  const char* button;
  Direction dir;
};

constexpr PadCase kPadCases[] = {
    {"Button_Upper", Direction::Upper},
    {"Button_Lower", Direction::Lower},
    {"Button_Right", Direction::Right},
    {"Button_Left", Direction::Left},
};

// The play scene with the direction pad placed beside it and shown.
class ControllerManagerTest : public SessionTest {
 protected:
  void OpenWithPad(int controller = PlaySceneManager::kPadControl) { OpenWithPadAt(0, 0, controller, true); }

  // A drawn session at width x height (the fixture's own size when 0) with the pad's layout; the
  // pad shown or not.
  void OpenWithPadAt(int width, int height, int controller, bool padShown) {
    SessionOptions options;
    options.controller = controller;
    if (width > 0) {
      options.screenWidth = width;
      options.screenHeight = height;
      options.drawn = true;
    }
    Open(options);
    RegisterControllerComponents(engine->Registry());
    padRoot = engine->Instantiate("Prefabs/UI/DirectionPad");
    ASSERT_NE(padRoot, nullptr);
    engine->RunFrames(1, kFrame);
    pad = ControllerManager::GetSharedInstance();
    ASSERT_NE(pad, nullptr);
    pad->SetVisible(padShown);
    engine->RunFrames(1, kFrame);
  }

  // The window takes a new size, as a desktop window's resize reaches the game.
  void ResizeTo(int width, int height) { ResizeWindow(*engine, width, height, kFrame); }

  engine::SceneObject& Button(const std::string& name) {
    engine::SceneObject* button = pad->GetVirtualPad()->Find(name);
    EXPECT_NE(button, nullptr) << name;
    return *button;
  }

  engine::Vec2 ScreenPoint(engine::SceneObject& object) const {
    return engine::CanvasMapping::ForScreen(engine->ScreenSize()).ToScreen(object.CanvasCenter());
  }

  void Tap(const std::string& name) {
    const engine::Vec2 at = ScreenPoint(Button(name));
    Pointer(Type::PointerDown, at.x, at.y);
    engine->RunFrames(1, kFrame);
    Pointer(Type::PointerUp, at.x, at.y);
    engine->RunFrames(1, kFrame);
  }

  void Settle() { engine->RunSeconds(1.0f, kFrame); }

  // Index of the only building of `level` on the board, -1 if there is none.
  int IndexOfLevel(int level) const {
    const std::vector<int> levels = board->GetBoardLevels();
    const auto it = std::find(levels.begin(), levels.end(), level);
    return it == levels.end() ? -1 : static_cast<int>(it - levels.begin());
  }

  static constexpr int kMarkerLevel = 6;
  engine::SceneObject* padRoot = nullptr;
  ControllerManager* pad = nullptr;
};

// How far the pad's circle stays from the nearest tile, in screen pixels (negative: it covers a
// tile). Each tile's outline (its surface and visible sides) is walked in small steps.
float PadClearance(engine::Engine& engine, const PlayBoardController& board, const engine::SceneObject& pad) {
  const engine::Vec2 screen = engine.ScreenSize();
  const engine::CanvasMapping mapping = engine::CanvasMapping::ForScreen(screen);
  const engine::Vec2 centre = mapping.ToScreen(pad.CanvasCenter());
  const float radius = pad.CanvasSize().x / 2 * mapping.scale;
  float nearest = INFINITY;
  for (int row = 0; row < board.GetMapSize(); ++row) {
    for (int column = 0; column < board.GetMapSize(); ++column) {
      const engine::SceneObject& tile = board.GetTile(row, column)->Owner();
      const engine::Vec3 at = tile.WorldPosition();
      const engine::Vec3 scale = tile.WorldScale();
      const float w = PlayBoardController::_tileWidth / 2 * scale.x;
      const float h = PlayBoardController::_tileHeight / 2 * scale.y;
      const float side = 0.22f * scale.y;
      const engine::Vec2 corners[] = {{0, h}, {-w, 0}, {-w, -side}, {0, -h - side}, {w, -side}, {w, 0}};
      for (std::size_t i = 0; i < std::size(corners); ++i) {
        const engine::Vec2 a = corners[i];
        const engine::Vec2 b = corners[(i + 1) % std::size(corners)];
        for (float t = 0; t <= 1.0f; t += 0.05f) {
          const engine::Vec2 p = a + (b - a) * t;
          const engine::Vec2 onScreen = engine.MainCamera().WorldToScreen({at.x + p.x, at.y + p.y, 0}, screen);
          nearest = std::min(nearest, (onScreen - centre).Length() - radius);
        }
      }
    }
  }
  return nearest;
}

// The pad never covers a tile: while it is shown the board shrinks about its top tip, on every
// screen shape and board size, and takes its full size back when the player chooses swipes.
TEST_F(ControllerManagerTest, ThePadCoversNoTileAndSwipesGiveTheBoardItsFullSizeBack) {
  const struct {
    int width, height, age;
  } cases[] = {{450, 800, 0}, {360, 640, 0}, {390, 844, 0}, {1280, 720, 0}, {450, 800, 5}, {390, 844, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " age " + std::to_string(c.age));
    SessionOptions options;
    options.controller = PlaySceneManager::kPadControl;
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    options.age = c.age;
    Open(options);
    RegisterControllerComponents(engine->Registry());
    ASSERT_NE(engine->Instantiate("Prefabs/UI/DirectionPad"), nullptr);
    engine->RunFrames(1, kFrame);
    pad = ControllerManager::GetSharedInstance();
    ASSERT_NE(pad, nullptr);
    engine::SceneObject& boardObject = board->Owner();
    data->SetController(PlaySceneManager::kSwipeControl);
    pad->SetVisible(false);
    ASSERT_LT(PadClearance(*engine, *board, *pad->GetVirtualPad()), 0) << "the full-size board reaches under the pad";

    data->SetController(PlaySceneManager::kPadControl);
    pad->SetVisible(true);
    EXPECT_GT(PadClearance(*engine, *board, *pad->GetVirtualPad()), 0);
    EXPECT_LT(boardObject.LocalScale().x, 1.0f);
    EXPECT_GE(boardObject.LocalScale().x, 0.75f) << "the board shrinks no more than it must";
    // Dragged to the other lower corner: the board makes room for it there.
    engine::SceneObject& virtualPad = *pad->GetVirtualPad();
    const engine::Vec3 resting = virtualPad.WorldPosition();
    virtualPad.SetWorldPosition({-resting.x, resting.y, resting.z});
    pad->OnPadMoved();
    EXPECT_GT(PadClearance(*engine, *board, virtualPad), 0) << "in the lower-right corner";
    // Hidden for a moment (the result screen, the screenshot card): the board keeps the room.
    pad->SetVisible(false);
    EXPECT_LT(boardObject.LocalScale().x, 1.0f);

    data->SetController(PlaySceneManager::kSwipeControl);
    pad->SetVisible(false);
    EXPECT_EQ(boardObject.LocalScale(), engine::Vec3::One());
    EXPECT_EQ(boardObject.LocalPosition(), (engine::Vec3{0, 0, 0}));
  }
}

// A resized window lays the board out anew around the pad, as showing the pad at the new size
// does: the pad's canvas and the board's world scale apart when the window's shape changes. Also
// when the window is resized while the age panel has slid the board aside.
TEST_F(ControllerManagerTest, AResizedWindowFitsTheBoardAroundThePadAnew) {
  const struct {
    int fromWidth, fromHeight, toWidth, toHeight;
    bool aside;
  } cases[] = {{360, 800, 800, 800, false}, {360, 800, 450, 800, false}, {450, 800, 360, 800, false},
               {800, 800, 360, 640, false}, {360, 800, 800, 800, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromWidth) + "x" + std::to_string(c.fromHeight) + " to " + std::to_string(c.toWidth) +
                 "x" + std::to_string(c.toHeight) + (c.aside ? " aside" : ""));
    OpenWithPadAt(c.fromWidth, c.fromHeight, PlaySceneManager::kPadControl, true);
    if (c.aside) {
      board->SetOnOffAgeSelectMode(true);
      engine->RunSeconds(0.2f, kFrame);
    }
    ResizeTo(c.toWidth, c.toHeight);
    if (c.aside) {
      board->SetOnOffAgeSelectMode(false);
      engine->RunSeconds(1.0f, kFrame);
    }
    EXPECT_GT(PadClearance(*engine, *board, *pad->GetVirtualPad()), 0);
    // The same room the pad is given when it is shown at this size, no smaller.
    const engine::Vec3 resizedScale = board->Owner().LocalScale();
    pad->SetVisible(true);
    EXPECT_EQ(resizedScale, board->Owner().LocalScale());
  }
}

// Where the board shows on the screen: the camera's size and every tile's centre in pixels.
struct BoardPicture {
  float cameraSize = 0;
  std::vector<engine::Vec2> tiles;
};

BoardPicture PictureOf(engine::Engine& engine, const PlayBoardController& board) {
  BoardPicture picture{engine.MainCamera().OrthographicSize(), {}};
  const int size = board.GetMapSize();
  for (int k = 0; k < size * size; ++k) {
    const TileController* tile = board.GetTile(k / size, k % size);
    picture.tiles.push_back(engine.MainCamera().WorldToScreen(tile->Owner().WorldPosition(), engine.ScreenSize()));
  }
  return picture;
}

// A resized window shows the board as a game started at the new size does: the camera widens
// for screens narrower than the reference and comes back when the window widens again, and the
// pad's room is measured with the new camera. With and without the pad chosen.
TEST_F(ControllerManagerTest, AResizedWindowShowsTheBoardAsAFreshStartAtTheNewSize) {
  const struct {
    int fromWidth, fromHeight, toWidth, toHeight;
  } sizes[] = {{450, 800, 360, 800}, {360, 800, 800, 600}, {800, 600, 450, 800}, {360, 800, 450, 800}, {1080, 2160, 360, 640}};
  for (const auto& c : sizes) {
    for (const int controller : {PlaySceneManager::kSwipeControl, PlaySceneManager::kPadControl}) {
      SCOPED_TRACE(std::to_string(c.fromWidth) + "x" + std::to_string(c.fromHeight) + " to " + std::to_string(c.toWidth) +
                   "x" + std::to_string(c.toHeight) + (controller == PlaySceneManager::kPadControl ? " pad" : " swipes"));
      const bool padShown = controller == PlaySceneManager::kPadControl;
      OpenWithPadAt(c.toWidth, c.toHeight, controller, padShown);
      const BoardPicture fresh = PictureOf(*engine, *board);
      engine.reset();

      OpenWithPadAt(c.fromWidth, c.fromHeight, controller, padShown);
      ResizeTo(c.toWidth, c.toHeight);
      const BoardPicture after = PictureOf(*engine, *board);
      EXPECT_NEAR(after.cameraSize, fresh.cameraSize, 1e-4);
      EXPECT_NEAR(session->GetGameCameraSize(), fresh.cameraSize, 1e-4);
      ASSERT_EQ(after.tiles.size(), fresh.tiles.size());
      for (std::size_t i = 0; i < fresh.tiles.size(); ++i) {
        EXPECT_NEAR(after.tiles[i].x, fresh.tiles[i].x, 0.5f) << "tile " << i;
        EXPECT_NEAR(after.tiles[i].y, fresh.tiles[i].y, 0.5f) << "tile " << i;
      }
      if (controller == PlaySceneManager::kPadControl) {
        EXPECT_GT(PadClearance(*engine, *board, *pad->GetVirtualPad()), 0);
      }
      engine.reset();
    }
  }
}

TEST_F(ControllerManagerTest, EachButtonMovesTheBoardItsWayAndFlashesItsHighlight) {
  OpenWithPad();
  std::vector<int> reached;
  for (const PadCase& c : kPadCases) {
    SCOPED_TRACE(c.button);
    Place(OneBuilding(1, 1, kMarkerLevel));
    session->ProcessSwipe(c.dir);
    Settle();
    const int expected = IndexOfLevel(kMarkerLevel);

    Place(OneBuilding(1, 1, kMarkerLevel));
    Tap(c.button);
    engine::Image* highlight = Button(c.button).Find("Highlight")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(highlight->GetColor().a, 1) << "a press lights the button";
    Settle();
    EXPECT_FLOAT_EQ(highlight->GetColor().a, 0) << "the light goes out after a tenth of a second";
    EXPECT_EQ(IndexOfLevel(kMarkerLevel), expected);
    EXPECT_NE(expected, 1 * board->GetMapSize() + 1) << "the building moved";
    reached.push_back(expected);
  }
  std::sort(reached.begin(), reached.end());
  EXPECT_EQ(std::unique(reached.begin(), reached.end()), reached.end()) << "four directions, four places";
  EXPECT_FALSE(session->GetIsInputEnable()) << "swipes stay off while the pad is shown";
}

TEST_F(ControllerManagerTest, TwoQuickTapsStartTwoTurnsWithoutWaiting) {
  OpenWithPad();
  Place(OneBuilding(1, 1, kMarkerLevel));
  const int movesBefore = session->GetMoveCount();
  Tap("Button_Upper");
  Tap("Button_Right");  // within the first turn's 0.15 s
  Settle();
  EXPECT_EQ(session->GetMoveCount(), movesBefore + 2);

  Place(OneBuilding(1, 1, kMarkerLevel));
  session->ProcessSwipe(Direction::Upper);
  Settle();
  session->ProcessSwipe(Direction::Right);
  Settle();
  const int expected = IndexOfLevel(kMarkerLevel);
  Place(OneBuilding(1, 1, kMarkerLevel));
  Tap("Button_Upper");
  Tap("Button_Right");
  Settle();
  EXPECT_EQ(IndexOfLevel(kMarkerLevel), expected);
}

TEST_F(ControllerManagerTest, LongPressThenDragCarriesThePadAndPressesNothing) {
  OpenWithPad();
  Place(OneBuilding(1, 1, kMarkerLevel));
  engine::SceneObject* virtualPad = pad->GetVirtualPad();
  engine::SceneObject& upper = Button("Button_Upper");
  LongClickButton* button = upper.GetComponent<LongClickButton>();
  const engine::Vec2 at = ScreenPoint(upper);
  const int movesBefore = session->GetMoveCount();

  Pointer(Type::PointerDown, at.x, at.y);
  engine->RunSeconds(button->GetRequiredHoldTime() + 0.1f, kFrame);
  EXPECT_TRUE(button->IsPointerMove());
  EXPECT_FLOAT_EQ(virtualPad->LocalScale().x, LongClickButton::kMovableScale);

  const engine::Vec2 to{at.x + 120, at.y - 200};
  Pointer(Type::PointerMove, at.x + 40, at.y - 40);
  Pointer(Type::PointerMove, to.x, to.y);
  engine->RunFrames(1, kFrame);
  const engine::Vec2 canvasTo = engine::CanvasMapping::ForScreen(engine->ScreenSize()).ToCanvas(to);
  EXPECT_NEAR(virtualPad->WorldPosition().x, canvasTo.x, 0.5f);
  EXPECT_NEAR(virtualPad->WorldPosition().y, canvasTo.y, 0.5f);

  Pointer(Type::PointerUp, to.x, to.y);
  Settle();
  EXPECT_FLOAT_EQ(virtualPad->LocalScale().x, LongClickButton::kRestingScale);
  EXPECT_FALSE(button->IsPointerDown());
  EXPECT_FALSE(button->IsPointerMove());
  EXPECT_EQ(session->GetMoveCount(), movesBefore);
  EXPECT_EQ(IndexOfLevel(kMarkerLevel), 1 * board->GetMapSize() + 1);
}

// The pad dragged past the window's edge stops where it still shows whole: one left beyond the
// edge could not be pressed or dragged back. The visible screen is the game's column, with the
// space above and below it on a tall window; a resized window that no longer shows it brings
// it back in.
TEST_F(ControllerManagerTest, ThePadStaysWhollyOnTheScreen) {
  const struct {
    const char* name;
    int width, height;
    float dropX, dropY;  // screen pixels
    int toWidth, toHeight;  // 0: not resized
  } cases[] = {
      {"past the lower-right corner", 450, 800, 520, 900, 0, 0},
      {"past the left edge", 450, 800, -60, 400, 0, 0},
      {"beside the column of a wide window", 1280, 720, 1200, 600, 0, 0},
      {"into the space above a tall window's column", 300, 900, 150, 20, 0, 0},
      {"above the column of a tall window made shorter", 300, 900, 150, 20, 450, 800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithPadAt(c.width, c.height, PlaySceneManager::kPadControl, true);
    engine::SceneObject& virtualPad = *pad->GetVirtualPad();
    engine::SceneObject& upper = Button("Button_Upper");
    const engine::Vec2 at = ScreenPoint(upper);
    Pointer(Type::PointerDown, at.x, at.y);
    engine->RunSeconds(upper.GetComponent<LongClickButton>()->GetRequiredHoldTime() + 0.1f, kFrame);
    Pointer(Type::PointerMove, (at.x + c.dropX) / 2, (at.y + c.dropY) / 2);
    Pointer(Type::PointerMove, c.dropX, c.dropY);
    engine->RunFrames(1, kFrame);
    Pointer(Type::PointerUp, c.dropX, c.dropY);
    Settle();
    if (c.toWidth > 0) ResizeTo(c.toWidth, c.toHeight);
    const engine::Vec2 screen = engine->ScreenSize();
    const engine::CanvasMapping mapping = engine::CanvasMapping::ForScreen(screen);
    const engine::Vec2 centre = mapping.ToScreen(virtualPad.CanvasCenter());
    const float radius = virtualPad.CanvasSize().x / 2 * mapping.scale;
    const float columnLeft = mapping.ToScreen({-375, 0}).x;
    const float columnRight = mapping.ToScreen({375, 0}).x;
    EXPECT_GE(centre.x - radius, columnLeft - 2);
    EXPECT_LE(centre.x + radius, columnRight + 2);
    EXPECT_GE(centre.y - radius, -2);
    EXPECT_LE(centre.y + radius, screen.y + 2);
    // Not put back at rest: it is as near the drop as the screen lets it be.
    const engine::Vec2 drop{std::clamp(c.dropX, columnLeft + radius, columnRight - radius), std::clamp(c.dropY, radius, screen.y - radius)};
    if (c.toWidth == 0) {
      EXPECT_LT((centre - drop).Length(), 3.0f);
    }
    engine.reset();
  }
}

TEST_F(ControllerManagerTest, DragFromAShortPressNeitherMovesThePadNorTheBoard) {
  OpenWithPad();
  Place(OneBuilding(1, 1, kMarkerLevel));
  engine::SceneObject* virtualPad = pad->GetVirtualPad();
  const engine::Vec3 before = virtualPad->WorldPosition();
  const engine::Vec2 at = ScreenPoint(Button("Button_Lower"));
  Pointer(Type::PointerDown, at.x, at.y);
  Pointer(Type::PointerMove, at.x + 150, at.y + 150);
  engine->RunFrames(1, kFrame);
  Pointer(Type::PointerUp, at.x + 150, at.y + 150);
  Settle();
  EXPECT_NEAR(virtualPad->WorldPosition().x, before.x, 0.01f);
  EXPECT_NEAR(virtualPad->WorldPosition().y, before.y, 0.01f);
  EXPECT_EQ(IndexOfLevel(kMarkerLevel), 1 * board->GetMapSize() + 1);
}

TEST_F(ControllerManagerTest, ALongPressReleasedInPlaceBlocksTapsUntilADragEnds) {
  OpenWithPad();
  Place(OneBuilding(1, 1, kMarkerLevel));
  engine::SceneObject& left = Button("Button_Left");
  LongClickButton* button = left.GetComponent<LongClickButton>();
  const engine::Vec2 at = ScreenPoint(left);
  Pointer(Type::PointerDown, at.x, at.y);
  engine->RunSeconds(button->GetRequiredHoldTime() + 0.1f, kFrame);
  Pointer(Type::PointerUp, at.x, at.y);
  engine->RunFrames(1, kFrame);
  EXPECT_TRUE(button->IsPointerMove());
  EXPECT_FLOAT_EQ(pad->GetVirtualPad()->LocalScale().x, LongClickButton::kMovableScale);

  Tap("Button_Left");
  Settle();
  EXPECT_EQ(IndexOfLevel(kMarkerLevel), 1 * board->GetMapSize() + 1) << "the held button ignores taps";

  // A drag on it puts the pad down; taps work again.
  Pointer(Type::PointerDown, at.x, at.y);
  Pointer(Type::PointerMove, at.x + 30, at.y);
  Pointer(Type::PointerUp, at.x + 30, at.y);
  engine->RunFrames(1, kFrame);
  EXPECT_FLOAT_EQ(pad->GetVirtualPad()->LocalScale().x, LongClickButton::kRestingScale);
  Place(OneBuilding(1, 1, kMarkerLevel));
  Tap("Button_Left");
  Settle();
  EXPECT_NE(IndexOfLevel(kMarkerLevel), 1 * board->GetMapSize() + 1);
}

// A pad dragged beside the board's front edge, where even the smallest board does not quite
// clear it, still gets the board that leaves it the most room: at full size it would lie over
// several tiles and hide the buildings on them.
TEST_F(ControllerManagerTest, APadDraggedNextToTheBoardGetsTheMostRoomTheBoardCanGive) {
  OpenWithPadAt(450, 800, PlaySceneManager::kPadControl, true);
  engine::SceneObject& virtualPad = *pad->GetVirtualPad();
  engine::SceneObject& boardObject = board->Owner();
  // Beside the front-right edge (the pad's centre off the board), where a right hand drops it.
  virtualPad.SetWorldPosition({133, -242, virtualPad.WorldPosition().z});
  pad->OnPadMoved();
  const engine::Vec3 scale = boardObject.LocalScale();
  const engine::Vec3 position = boardObject.LocalPosition();
  const float chosen = PadClearance(*engine, *board, virtualPad);
  boardObject.SetLocalScale(engine::Vec3::One());
  boardObject.SetLocalPosition({0, 0, 0});
  const float fullSize = PadClearance(*engine, *board, virtualPad);
  ASSERT_LT(fullSize, 0) << "at full size the pad lies over tiles";
  EXPECT_LT(scale.x, 1.0f);
  EXPECT_GT(chosen, fullSize + 20) << "the board leaves the pad more room than at full size";
  boardObject.SetLocalScale(scale);
  boardObject.SetLocalPosition(position);
}

// The age, special-age and more-games panels slide the board aside; the pad, laid out around
// the board at rest, would then lie over its tiles. It is not drawn until the board is back.
TEST_F(ControllerManagerTest, ThePadIsNotDrawnOverTheBoardSlidAsideForAnAgePanel) {
  OpenWithPadAt(450, 800, PlaySceneManager::kPadControl, true);
  const auto drawn = [this] { return pad->GetVirtualPad()->Find("Background")->GetComponent<engine::Image>()->IsEnabled(); };
  ASSERT_GE(PadClearance(*engine, *board, *pad->GetVirtualPad()), 0) << "the pad is clear of the board at rest";
  AgeSelectSlide::SetBoardAside(true);
  Settle();
  ASSERT_LT(PadClearance(*engine, *board, *pad->GetVirtualPad()), 0) << "the board aside lies under the pad";
  EXPECT_FALSE(drawn());
  AgeSelectSlide::SetBoardAside(false);
  Settle();
  EXPECT_TRUE(drawn());
  EXPECT_GE(PadClearance(*engine, *board, *pad->GetVirtualPad()), 0);
}

TEST_F(ControllerManagerTest, VisibilityLocksSwipesAndImagesHideWithoutDeactivating) {
  OpenWithPad(PlaySceneManager::kSwipeControl);
  EXPECT_TRUE(pad->GetControllerVisible());
  EXPECT_TRUE(pad->GetVirtualPad()->IsActiveSelf());
  EXPECT_FALSE(session->GetIsInputEnable());

  HudPanelRouter::Get().SetControllerImagesVisible(false);
  EXPECT_TRUE(pad->GetVirtualPad()->IsActiveSelf());
  for (const char* path : {"Background", "Arrow/Upper", "Arrow/Left", "Button_Upper/Highlight", "Button_Lower/Highlight"}) {
    EXPECT_FALSE(pad->GetVirtualPad()->Find(path)->GetComponent<engine::Image>()->IsEnabled()) << path;
  }
  HudPanelRouter::Get().SetControllerImagesVisible(true);
  EXPECT_TRUE(pad->GetVirtualPad()->Find("Background")->GetComponent<engine::Image>()->IsEnabled());

  HudPanelRouter::Get().SetControllerVisible(false);
  EXPECT_FALSE(pad->GetControllerVisible());
  EXPECT_FALSE(pad->GetVirtualPad()->IsActiveSelf());
  EXPECT_TRUE(session->GetIsInputEnable());

  engine->Destroy(*padRoot);
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(ControllerManager::GetSharedInstance(), nullptr);
  EXPECT_FALSE(HudPanelRouter::Get().controllerVisible) << "a destroyed pad leaves its slot empty";
}

}  // namespace
}  // namespace glyphora::test
