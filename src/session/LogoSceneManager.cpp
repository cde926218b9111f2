#include "session/LogoSceneManager.h"

#include "analytics/GameAnalytics.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Image.h"
#include "platform/Log.h"
#include "session/SaveFailureNotice.h"

namespace glyphora {

engine::Image* LogoSceneManager::FindImage(const char* path) {
  engine::SceneObject* object = Owner().Find(path);
  engine::Image* image = object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
  if (image == nullptr) platform::LogError("LogoSceneManager: missing image \"" + Owner().Path() + "/" + path + "\"");
  return image;
}

void LogoSceneManager::OnCreated() {
  _logoImage = FindImage("LogoImage");
  _gameImage = FindImage("GameImage");
  // The games service is brought up by the host and signed in by GameManager; the app-analytics
  // service checks its dependencies and answers with the start event.
  GameAnalytics::StartAppAnalytics();
  if (_gameImage != nullptr) _gameImage->SetAlpha(0);
  // A store that cannot be written is said from the first screen on.
  SaveFailureNotice::Install(engine::Engine::Get());
}

void LogoSceneManager::OnStarted() {
  StartRoutine(DelaySceneLoad());
  FadeImage(_logoImage, 1, 0, kLogoFadeSeconds);
  GameAnalytics::InitializeGameAnalytics();
}

void LogoSceneManager::FadeImage(engine::Image* image, float from, float to, float seconds) {
  if (image == nullptr) return;
  image->SetAlpha(from);
  engine::Engine::Get().Tweens().Value(image->Owner(), from, to, seconds, engine::Ease::Linear,
                                       [image](float alpha) { image->SetAlpha(alpha); });
}

engine::Routine LogoSceneManager::DelaySceneLoad() {
  co_await engine::WaitForSeconds(kTitleDelaySeconds);
  if (_gameImage != nullptr) _gameImage->Owner().SetActive(true);
  FadeImage(_gameImage, 0, 1, kTitleFadeSeconds);
  co_await engine::WaitForSeconds(kTitleShownSeconds);
  platform::LogInfo("Load Play Scene");
  engine::Engine::Get().LoadScene(kPlayScene);
}

}  // namespace glyphora
