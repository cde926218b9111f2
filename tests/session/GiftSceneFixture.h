/*
 * Builds the play scene with the gift features and gives tests the means to move the time, tap
 * objects and read item counts. OpenGifts opens the session first, then registers component types,
 * instantiates the templates and runs a frame before it looks up the three controllers. Tests must
 * call it before they use the controllers or the data.
 */
#pragma once
#include <string>

#include "SessionFixture.h"
#include "engine/ComponentRegistry.h"
#include "platform/Clock.h"
#include "services/LocalizationManager.h"
#include "services/ServiceComponents.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/gifts/BalloonController.h"
#include "ui/gifts/DailyBonusComponents.h"
#include "ui/gifts/DailyBonusUIController.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/gifts/GiftSessionLink.h"
#include "ui/gifts/SantaController.h"

namespace glyphora::test {

// The play scene with the daily bonus panel, the Santa and the balloon built from their templates
// and started together with the session, over a fixed clock.
class GiftSceneTest : public SessionTest {
 protected:
  // The link is shared and outlives the test, while the notice callback captures this fixture.
  // Without the reset it would keep a dangling pointer.
  ~GiftSceneTest() override {
    GiftSessionLink::Get().isResultUI = nullptr;
    GiftSessionLink::Get().itemNotice = nullptr;
  }

  void OpenGifts(const SessionOptions& options = {}) {
    Open(options);
    engine::ComponentRegistry& registry = engine->Registry();
    // Each name probed here stands for its whole group, which is registered only if the registry
    // does not know that name yet.
    if (!registry.Knows("TextLocalizationController")) RegisterServiceComponents(registry);
    if (!registry.Knows("AndroidBackButtonManager")) RegisterDialogComponents(registry);
    if (!registry.Knows("SantaController")) RegisterDailyBonusComponents(registry);
    for (const char* path : {"Prefabs/UI/DailyBonus", "Prefabs/UI/Santa", "Prefabs/UI/Balloon"}) {
      ASSERT_NE(engine->Instantiate(path, nullptr), nullptr) << path;
    }
    LocalizationManager::GetSharedInstance().LoadScript(0);
    engine->RunFrames(1, kFrame);
    bonus = DailyBonusUIController::GetSharedInstance();
    santa = SantaController::GetSharedInstance();
    balloon = BalloonController::GetSharedInstance();
    ASSERT_NE(bonus, nullptr);
    ASSERT_NE(santa, nullptr);
    ASSERT_NE(balloon, nullptr);
    GiftSessionLink::Get().itemNotice = [this](ItemType type, int count) { notices.push_back({type, count}); };
  }

  // The cast is unchecked and relies on the session having been opened with a fixed clock.
  platform::FixedClock& Clock() { return static_cast<platform::FixedClock&>(engine->GetClock()); }
  void SetNow(platform::DateTime now) { Clock().Set(now); }

  int ItemCount(ItemType type) const {
    const PlayerStatistics& record = data->_playerStat;
    return type == ItemType::Undo ? record._rewindItemCount
           : type == ItemType::Clear ? record._clearItemCount
                                     : record._levelUpItemCount;
  }

  // Taps the screen at the centre of an interface object, as a player would.
  void Tap(const engine::SceneObject& object) {
    // Canvas coordinates start at the centre with y pointing up, screen coordinates at the top
    // left with y pointing down. On a 750 x 1334 screen, (100, 200) becomes (475, 467); other
    // sizes would need other offsets.
    const engine::Vec2 centre = object.CanvasCenter();
    const engine::Vec2 screen{375 + centre.x, 667 - centre.y};
    Pointer(platform::InputEvent::Type::PointerDown, screen.x, screen.y);
    Pointer(platform::InputEvent::Type::PointerUp, screen.x, screen.y);
    engine->RunFrames(1, kFrame);
  }

  struct Notice {
    ItemType type;
    int count;
  };

  DailyBonusUIController* bonus = nullptr;
  SantaController* santa = nullptr;
  BalloonController* balloon = nullptr;
  std::vector<Notice> notices;
};

}  // namespace glyphora::test
