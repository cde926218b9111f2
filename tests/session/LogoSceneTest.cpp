/*
 * Plays the logo scene in fixed time steps and samples it at chosen moments, from the fading logo
 * to the title and the change to the play scene. The times add up, so each check depends on the
 * seconds run before it.
 */
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "engine/components/Image.h"

namespace glyphora::test {
namespace {

class LogoSceneTest : public StartupTest {
 protected:
  float Alpha(const char* name) const {
    engine::SceneObject* object = engine->Find(std::string("LogoCanvas/LogoScene/") + name);
    EXPECT_NE(object, nullptr) << name;
    // A missing object gives -1, which no expected alpha matches.
    return object != nullptr ? object->GetComponent<engine::Image>()->GetColor().a : -1;
  }
};

TEST_F(LogoSceneTest, TheLogoFadesThenTheTitleShowsAndThePlaySceneLoadsAfterThreeSeconds) {
  Launch();
  engine->LoadScene("LogoScene");
  engine->RunFrames(1, kStartupFrame);
  EXPECT_FLOAT_EQ(Alpha("GameImage"), 0);
  // Halfway through the fade; the tolerance allows for time advancing in whole frames.
  engine->RunSeconds(0.75f, kStartupFrame);
  EXPECT_NEAR(Alpha("LogoImage"), 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(Alpha("GameImage"), 0);
  engine->RunSeconds(1.0f, kStartupFrame);  // 1.75 s: the title has faded in
  EXPECT_FLOAT_EQ(Alpha("LogoImage"), 0);
  EXPECT_FLOAT_EQ(Alpha("GameImage"), 1);
  engine->RunSeconds(1.15f, kStartupFrame);  // 2.9 s
  EXPECT_EQ(engine->ActiveScene(), "LogoScene");
  EXPECT_FALSE(platform::LogContains("Load Play Scene"));
  // Crosses the three-second mark, from about 2.9 to 3.1 s.
  engine->RunSeconds(0.2f, kStartupFrame);
  EXPECT_TRUE(platform::LogContains("Load Play Scene"));
  EXPECT_EQ(engine->ActiveScene(), GameManager::kPlayScene);
  EXPECT_EQ(playSceneLoads, 1);
  EXPECT_EQ(engine->Find("LogoCanvas"), nullptr);
}

}  // namespace
}  // namespace glyphora::test
