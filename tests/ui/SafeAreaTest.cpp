#include <string>
#include <vector>

#include "HudFixture.h"
#include "../support/WindowResize.h"
#include "engine/CanvasMapping.h"

namespace glyphora::test {
namespace {

constexpr const char* kItemButton = "HudCanvas/PlaySceneUI/MainUIAnchor/ItemButtonAnchor/ItemButton0";
constexpr const char* kBottomBar = "HudCanvas/PlaySceneUI/MainUIAnchor/BottomUIAnchor";
constexpr const char* kTopBar = "HudCanvas/PlaySceneUI/MainUIAnchor/TopUIAnchor";

struct ScreenBox {
  float top = 0, bottom = 0;  // pixels from the screen's top
};

class SafeAreaTest : public HudSceneTest {
 protected:
  ScreenBox BoxOf(const char* path) const {
    const engine::SceneObject* object = engine->Find(path);
    EXPECT_NE(object, nullptr) << path;
    if (object == nullptr) return {};
    const engine::CanvasMapping mapping = engine::CanvasMapping::ForScreen(engine->ScreenSize());
    const engine::Vec2 centre = object->CanvasCenter();
    const engine::Vec2 size = object->CanvasSize();
    return {mapping.ToScreen({0, centre.y + size.y * 0.5f}).y, mapping.ToScreen({0, centre.y - size.y * 0.5f}).y};
  }
  // Pixels between the item bar's lower edge and the bottom bar's upper edge, per pixel of
  // canvas scale, so screens of different sizes compare.
  float GapBelowItems() const {
    const float scale = engine::CanvasMapping::ForScreen(engine->ScreenSize()).scale;
    return (BoxOf(kBottomBar).top - BoxOf(kItemButton).bottom) / scale;
  }

  // The window takes a new size, as a desktop window's resize reaches the game.
  void ResizeTo(int width, int height) { ResizeWindow(*engine, width, height, kHudFrame); }

  struct Bars {
    ScreenBox top, bottom;
  };
  Bars BarsNow() const { return {BoxOf(kTopBar), BoxOf(kBottomBar)}; }
  static void ExpectSameBars(const Bars& seen, const Bars& fresh) {
    EXPECT_NEAR(seen.top.top, fresh.top.top, 0.5f) << "the top bar";
    EXPECT_NEAR(seen.bottom.bottom, fresh.bottom.bottom, 0.5f) << "the bottom bar";
  }
};

// On a tall iPhone the bars keep a strip of the screen's edges clear (the notch, the home
// indicator) without coming nearer to the item buttons than on a phone of the layout's shape.
TEST_F(SafeAreaTest, TallIPhoneBarsStayClearOfTheItemButtons) {
  Open({.platform = platform::PlatformKind::IPhone, .screenWidth = 450, .screenHeight = 800});
  const float usual = GapBelowItems();
  struct Case {
    const char* what;
    platform::PlatformKind platform;
    int width, height;
    bool tall;
  };
  const std::vector<Case> cases = {
      {"iPhone 450 x 975", platform::PlatformKind::IPhone, 450, 975, true},
      {"iPhone 1125 x 2436", platform::PlatformKind::IPhone, 1125, 2436, true},
      {"Android 1080 x 2340", platform::PlatformKind::Android, 1080, 2340, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open({.platform = c.platform, .screenWidth = c.width, .screenHeight = c.height});
    EXPECT_GE(GapBelowItems(), usual - 1) << "the bottom bar comes no nearer to the item buttons";
    const float scale = engine::CanvasMapping::ForScreen(engine->ScreenSize()).scale;
    if (c.tall) {
      EXPECT_NEAR(BoxOf(kTopBar).top / scale, 58, 1) << "the top bar 58 units below the screen's top";
      EXPECT_LE(BoxOf(kBottomBar).bottom, static_cast<float>(c.height) + 38 * scale + 1);
    } else {
      EXPECT_GT(BoxOf(kTopBar).top, 0) << "Android keeps the usual layout, inside the letter-boxed canvas";
    }
  }
}

// A window resized between shapes shows the bars where a fresh start at its new size puts them:
// into a tall iPhone's screen edges, back onto the letter-boxed canvas when it is no longer
// tall, and out of sight while they are slid away (also where the window grew taller than they
// slid), then at the new shape's rest when they come back.
TEST_F(SafeAreaTest, AResizedWindowPlacesTheBarsAsAFreshStartAtTheNewSize) {
  struct Shape {
    int width, height;
  };
  const std::vector<Shape> shapes = {{450, 800}, {390, 844}, {1280, 720}, {360, 640}, {1125, 2436}, {390, 844},
                                     {450, 800}, {300, 900}};
  std::vector<Bars> fresh;
  for (const Shape& s : shapes) {
    Open({.platform = platform::PlatformKind::IPhone, .screenWidth = s.width, .screenHeight = s.height, .drawn = true});
    fresh.push_back(BarsNow());
  }
  for (const bool slidAway : {false, true}) {
    SCOPED_TRACE(slidAway ? "bars slid away during the resize" : "bars at rest");
    Open({.platform = platform::PlatformKind::IPhone, .screenWidth = shapes[0].width, .screenHeight = shapes[0].height,
          .drawn = true});
    for (std::size_t i = 1; i < shapes.size(); ++i) {
      SCOPED_TRACE(std::to_string(shapes[i].width) + " x " + std::to_string(shapes[i].height));
      if (slidAway) {
        hud->SetOnOffMainUI(false);
        Wait(1);
      }
      ResizeTo(shapes[i].width, shapes[i].height);
      if (slidAway) {
        const Bars away = BarsNow();
        EXPECT_LE(away.top.bottom, 0) << "the top bar stays above the screen";
        EXPECT_GE(away.bottom.top, static_cast<float>(shapes[i].height)) << "the bottom bar stays below the screen";
        hud->SetOnOffMainUI(true);
        Wait(1);
      }
      ExpectSameBars(BarsNow(), fresh[i]);
    }
  }
}

}  // namespace
}  // namespace glyphora::test
