/*
 * Checks the loading overlay and the pause panel against the stack of back key handlers.
 * OverlayTest puts a counting scene handler at the bottom; showing an overlay adds a handler above
 * it and hiding removes one. The stack size and the scene's call count therefore show who receives
 * the key.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "engine/components/Button.h"
#include "engine/components/Canvas.h"
#include "engine/components/Text.h"
#include "ui/dialogs/LoadingUIController.h"
#include "ui/dialogs/PauseUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

// Stands for the scene below the overlays: calls grows only when a back press gets past them.
class SceneHandler final : public engine::ComponentOf<SceneHandler> {
 public:
  int calls = 0;
  void BackButtonEvent() { ++calls; }
};

class OverlayTest : public test::DialogTest {
 protected:
  // Runs before a test places a prefab, so the scene's handler lies lowest and a stack size of 1
  // means that no overlay holds the key.
  OverlayTest() {
    scene = &engine->CreateObject("Scene").AddComponent<SceneHandler>();
    AndroidBackButtonManager::GetSharedInstance().SetBackButtonEvent(
        VoidCallback::Bind(*scene, &SceneHandler::BackButtonEvent));
  }
  SceneHandler* scene = nullptr;
};

TEST_F(OverlayTest, LoadingOverlaySwallowsTheBackKeyWhileItIsUp) {
  engine::SceneObject& canvas = Place("Prefabs/UI/Loading");
  engine::SceneObject& overlay = *canvas.Find("LoadingUI");
  LoadingUIController* loading = LoadingUIController::SharedInstance();
  ASSERT_EQ(loading, overlay.GetComponent<LoadingUIController>()) << "registered while still hidden";
  EXPECT_FALSE(overlay.IsActiveSelf());

  loading->SetOnOffLoadingUI(true);
  EXPECT_TRUE(overlay.IsActiveSelf());
  EXPECT_EQ(overlay.LocalPosition(), (engine::Vec3{0, 0, 0}));
  PressBack();
  PressBack();
  EXPECT_EQ(scene->calls, 0);
  EXPECT_TRUE(overlay.IsActiveSelf());
  // The presses were taken without removing the overlay's handler: the scene's and its own are
  // both still there.
  EXPECT_EQ(StackSize(), 2u);
  EXPECT_EQ(canvas.Find("LoadingUI/LoadingText")->GetComponent<engine::Text>()->GetText(),
            LocalizationManager::GetSharedInstance().GetLocalizedString("Main_Loading"));

  loading->SetOnOffLoadingUI(false);
  EXPECT_FALSE(overlay.IsActiveSelf());
  EXPECT_EQ(overlay.LocalPosition(), LoadingUIController::kHiddenPosition);
  PressBack();
  EXPECT_EQ(scene->calls, 1);
}

TEST_F(OverlayTest, LoadingOverlayKeepsNoCount) {
  Place("Prefabs/UI/Loading");
  LoadingUIController* loading = LoadingUIController::SharedInstance();
  loading->SetOnOffLoadingUI(true);
  loading->SetOnOffLoadingUI(true);
  // The scene's handler plus one for each of the two calls that turned the overlay on.
  EXPECT_EQ(StackSize(), 3u);
  loading->SetOnOffLoadingUI(false);
  // The first off hides the overlay although a second handler is still on the stack, so calls
  // should be paired.
  EXPECT_FALSE(loading->Owner().IsActiveSelf());
  EXPECT_EQ(StackSize(), 2u) << "one off removes one of the two handlers";
  loading->SetOnOffLoadingUI(false);
  loading->SetOnOffLoadingUI(false);
  // The second off removed the last overlay handler; the third finds none and must leave the
  // scene's in place.
  EXPECT_EQ(StackSize(), 1u) << "turning it off when it is off is harmless";
}

TEST_F(OverlayTest, PausePanelHidesAtStartAndClosesByButtonOrBackKey) {
  engine::SceneObject& canvas = Place("Prefabs/UI/Pause");
  engine::SceneObject& panel = *canvas.Find("PauseUI");
  PauseUIController* pause = PauseUIController::SharedInstance();
  ASSERT_EQ(pause, panel.GetComponent<PauseUIController>());
  EXPECT_FALSE(panel.IsActiveSelf());
  EXPECT_EQ(panel.LocalPosition(), PauseUIController::kHiddenPosition);

  pause->SetOnSettingUI();
  EXPECT_TRUE(panel.IsActiveSelf());
  EXPECT_EQ(panel.LocalPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(StackSize(), 2u);
  engine->RunFrames(1, test::kFrame);
  EXPECT_EQ(canvas.Find("PauseUI/Button_Play/Text")->GetComponent<engine::Text>()->GetText(),
            LocalizationManager::GetSharedInstance().GetLocalizedString("Button_Resume"));

  // Drops earlier sounds so that the exact comparison below sees only the button's click.
  audio->oneShots.clear();
  EXPECT_TRUE(panel.Find("Button_Play")->GetComponent<engine::Button>()->Press());
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/SFX/button"}));
  EXPECT_FALSE(panel.IsActiveSelf());
  EXPECT_EQ(panel.LocalPosition(), PauseUIController::kHiddenPosition);
  // Closing by the button must also take the handler away, or a hidden panel would catch the next
  // back press.
  EXPECT_EQ(StackSize(), 1u);

  pause->SetOnSettingUI();
  PressBack();
  EXPECT_FALSE(panel.IsActiveSelf());
  // The panel used up the press that closed it, so the scene does not react to the same key.
  EXPECT_EQ(scene->calls, 0);
  EXPECT_EQ(StackSize(), 1u);
}

TEST_F(OverlayTest, TemplatesDrawAboveTheHud) {
  // Each template is created directly and needs a canvas on its root object, since the order is
  // read from there.
  for (const char* path : {"Prefabs/UI/Popup", "Prefabs/UI/Loading", "Prefabs/UI/Pause"}) {
    engine::SceneObject* placed = engine->Instantiate(path);
    ASSERT_NE(placed, nullptr) << path;
    const auto* canvas = placed->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr) << path;
    EXPECT_GE(canvas->Order(), 50) << path;
  }
}

}  // namespace
}  // namespace glyphora
