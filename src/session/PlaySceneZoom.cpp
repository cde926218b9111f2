// The wonder celebration of PlaySceneManager: the camera zooms onto every wonder that is built.
#include "board/BuildingController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "session/PlaySceneHud.h"
#include "session/PlaySceneManager.h"
#include "session/PlaySceneServices.h"
#include "ui/gifts/GiftSessionLink.h"

namespace glyphora {
namespace {

constexpr int kGlobalAge = 4;
constexpr float kCameraDepth = -10.0f;
constexpr float kZoomStartDelay = 0.15f;
constexpr float kZoomHoldSeconds = 2.0f;
constexpr float kZoomBackSeconds = 0.3f;
// About 1 / kZoomBackSeconds: it stretches the 0 to 0.3 s of the way back to the 0 to 1 that
// easeInOutQuad expects.
constexpr float kZoomBackRate = 3.33333f;
constexpr float kBalloonDelay = 0.15f;

}  // namespace

float PlaySceneManager::easeInOutQuad(float start, float end, float value) {
  const float v = value * 2.0f;
  const float change = end - start;
  if (v < 1.0f) return start + change * 0.5f * v * v;
  return start - change * 0.5f * ((v - 1.0f) * (v - 3.0f) - 1.0f);
}

void PlaySceneManager::SetZoom(BuildingController& building, bool /*isGetItemPopup*/) {
  const int age = Data()._playerStat._selectedAgeIndex;
  Services().ReportAchievementProgress(Constants_Glyphora::_wonderAchievementId[static_cast<std::size_t>(age)], 100);
  Services().PlaySimpleSound("Sounds/SFX/makewonder");
  Services().SetBgmVolume(0.3f);
  Hud().HideBalloon();
  GiftSessionLink::Get().HideBalloon();
  // The routine outlives this call, so it gets a handle, which it can check each frame, instead of
  // the reference.
  _zoomRoutine = StartRoutine(ZoomRoutine(engine::MakeHandle(&building)));
}

engine::Routine PlaySceneManager::ZoomRoutine(engine::Handle<BuildingController> building) {
  engine::Engine& engine = engine::Engine::Get();
  engine::Camera& camera = engine.MainCamera();
  co_await engine::WaitForSeconds(kZoomStartDelay);
  const float rise = Data()._playerStat._selectedAgeIndex == kGlobalAge ? 2.0f : 1.0f;
  const engine::Vec3 start = camera.Position();
  // The zoom lasts one second, so elapsed seconds serve directly as the easing value.
  for (float t = 0; t < 1.0f; t += engine.GetTime().DeltaTime()) {
    // A building gone with its board (a new board during the zoom) leaves the camera where it is.
    const BuildingController* target = building.Get();
    if (target == nullptr) break;
    const engine::Vec3 position = target->Owner().WorldPosition();
    camera.SetPosition({easeInOutQuad(start.x, position.x, t), easeInOutQuad(start.y, position.y + rise, t), kCameraDepth});
    // _gameCameraSize is read afresh each frame, so a new size at rest set during the zoom is
    // picked up here and on the way back.
    camera.SetOrthographicSize(easeInOutQuad(_gameCameraSize, _zoomCameraSize, t));
    co_await engine::NextFrame{};
  }
  // The loop ends before drawing t = 1, so the exact size is set here; after a break this jumps
  // straight to it.
  camera.SetOrthographicSize(_zoomCameraSize);
  co_await engine::WaitForSeconds(kZoomHoldSeconds);
  const engine::Vec3 from = camera.Position();
  // The tween moves the camera back to the centre while the loop below widens the view over the
  // same 0.3 seconds.
  engine.Tweens().Value(Owner(), 0, 1, kZoomBackSeconds, engine::Ease::InOutQuad, [&camera, from](float f) {
    camera.SetPosition(engine::Lerp(from, {0, 0, kCameraDepth}, f));
  });
  for (float t = 0; t < kZoomBackSeconds; t += engine.GetTime().DeltaTime()) {
    camera.SetOrthographicSize(easeInOutQuad(_zoomCameraSize, _gameCameraSize, t * kZoomBackRate));
    co_await engine::NextFrame{};
  }
  camera.SetOrthographicSize(_gameCameraSize);
  // Undoes the 0.3 set in SetZoom; the balloons hidden there follow after a short delay.
  Services().SetBgmVolume(1.0f);
  co_await engine::WaitForSeconds(kBalloonDelay);
  Hud().ShowBalloon();
  GiftSessionLink::Get().ShowBalloon();
}

}  // namespace glyphora
