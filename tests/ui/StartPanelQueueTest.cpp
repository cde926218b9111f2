// The start-of-game queue: panels asking at once open one at a time in precedence order, each
// after the one before has closed, and none is lost or opened twice.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "platform/Log.h"
#include "ui/dialogs/StartPanelQueue.h"

namespace glyphora {
namespace {

using Panel = StartPanelQueue::Panel;
constexpr float kFrame = 1.0f / 60.0f;

class StartPanelQueueTest : public ::testing::Test {
 protected:
  StartPanelQueueTest() {
    engine::EngineConfig config;
    config.assetRoot = GLYPHORA_ASSET_DIR;
    engine = std::make_unique<engine::Engine>(std::move(config));
    engine->CreateObject("Queue").AddComponent<StartPanelQueue>();
    engine->RunFrames(1, kFrame);
  }

  // A panel that asks for its turn, then opens (and stays open until Close).
  void Ask(Panel panel) {
    if (StartPanelQueue::WaitForTurn(panel, [this, panel] { Ask(panel); }, [this, panel] { return showing[panel]; })) return;
    opened.push_back(panel);
    showing[panel] = true;
  }
  void Close(Panel panel) { showing[panel] = false; }

  std::unique_ptr<engine::Engine> engine;
  std::vector<Panel> opened;
  std::map<Panel, bool> showing;
};

TEST_F(StartPanelQueueTest, OnePanelAtATimeInPrecedenceOrder) {
  Ask(Panel::ContinueOffer);
  Ask(Panel::DailyBonus);
  Ask(Panel::Tutorial);
  Ask(Panel::DailyBonus);  // asking twice still opens it once
  EXPECT_TRUE(opened.empty()) << "nothing opens before the scene's own panels have asked";
  engine->RunSeconds(StartPanelQueue::kStartWindowSeconds + 0.1f, kFrame);
  ASSERT_EQ(opened, (std::vector<Panel>{Panel::Tutorial}));
  EXPECT_EQ(StartPanelQueue::GetSharedInstance()->Showing(), Panel::Tutorial);
  EXPECT_EQ(StartPanelQueue::GetSharedInstance()->Waiting(), (std::vector<Panel>{Panel::DailyBonus, Panel::ContinueOffer}));

  engine->RunSeconds(1, kFrame);
  EXPECT_EQ(opened.size(), 1u) << "the next waits while the tutorial is open";
  Close(Panel::Tutorial);
  engine->RunFrames(2, kFrame);
  ASSERT_EQ(opened, (std::vector<Panel>{Panel::Tutorial, Panel::DailyBonus}));

  // A panel that asks while another shows waits its turn too, ahead of those of lower rank.
  Ask(Panel::UpdatePrompt);
  Close(Panel::DailyBonus);
  engine->RunSeconds(0.2f, kFrame);
  ASSERT_EQ(opened, (std::vector<Panel>{Panel::Tutorial, Panel::DailyBonus, Panel::UpdatePrompt}));
  Close(Panel::UpdatePrompt);
  engine->RunSeconds(0.2f, kFrame);
  EXPECT_EQ(opened, (std::vector<Panel>{Panel::Tutorial, Panel::DailyBonus, Panel::UpdatePrompt, Panel::ContinueOffer}));
  EXPECT_TRUE(StartPanelQueue::GetSharedInstance()->Waiting().empty());
}

TEST_F(StartPanelQueueTest, APanelWithNothingToShowLetsTheNextOpen) {
  // The daily bonus is checked when its turn comes; with none due it calls back and still does
  // not open, and the log says so rather than that it opened.
  platform::ClearLog();
  const auto notDue = [] {
    EXPECT_FALSE(StartPanelQueue::WaitForTurn(Panel::DailyBonus, [] {}, [] { return false; }));
  };
  StartPanelQueue::WaitForTurn(Panel::DailyBonus, notDue, [] { return false; });
  Ask(Panel::ContinueOffer);
  engine->RunSeconds(StartPanelQueue::kStartWindowSeconds + 0.2f, kFrame);
  EXPECT_EQ(opened, (std::vector<Panel>{Panel::ContinueOffer}));
  EXPECT_FALSE(platform::LogContains("the daily bonus opens"));
  EXPECT_TRUE(platform::LogContains("the daily bonus's turn came; it had nothing to show"));
  EXPECT_TRUE(platform::LogContains("the continue offer opens"));
}

}  // namespace
}  // namespace glyphora
