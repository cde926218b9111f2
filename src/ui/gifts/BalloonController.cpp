/*
 * Runs the balloon from timer to gift. A timer routine calls BalloonStart, which switches the
 * music and starts a flight routine that moves the balloon a little each frame until it passes the
 * left exit. A tap or the result screen ends a flight through BalloonCancel, which only lowers the
 * flight flag and moves the balloon to the exit; the flight routine then notices and does the
 * tidying up. That flag and the id of the pending tune routine are the state these routines share.
 */
#include "ui/gifts/BalloonController.h"

#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "platform/Log.h"
#include "ui/gifts/GiftSessionLink.h"

namespace glyphora {
namespace {

// Every interface image on `object` and below it.
template <class Visit>
void ForEachImage(engine::SceneObject& object, const Visit& visit) {
  if (auto* image = object.GetComponent<engine::Image>()) visit(*image);
  for (const auto& child : object.Children()) ForEachImage(*child, visit);
}

}  // namespace

BalloonController* BalloonController::_sharedInstance = nullptr;

// A copy starts like a fresh scene: no flight, no tune waiting.
BalloonController::BalloonController(const BalloonController& other) : ComponentOf(other) {}

// Other gift code reaches the balloon through three calls placed in GiftSessionLink. They hold a
// bare `this`, so OnDestroyed has to clear them.
void BalloonController::OnCreated() {
  _sharedInstance = this;
  _balloon = Owner().Find("Image_HotAirBalloon");
  if (_balloon == nullptr) {
    platform::LogWarning("BalloonController: missing \"" + Owner().Path() + "/Image_HotAirBalloon\"");
  } else {
    _balloonButton = _balloon->GetComponent<engine::Button>();
    if (_balloonButton == nullptr) platform::LogWarning("BalloonController: \"" + _balloon->Path() + "\" is not a button");
  }
  if (_balloonButton != nullptr) _balloonButton->AddListener(*this, [this] { OnBalloonButton(); });
  GiftSessionLink& link = GiftSessionLink::Get();
  link.hideBalloon = [this] { HideBalloon(); };
  link.showBalloon = [this] { ShowBalloon(); };
  link.balloonCancel = [this] { BalloonCancel(); };
}

void BalloonController::OnStarted() { StartRoutine(BalloonTimer(Constants_Glyphora::_balloonDelayCount)); }

void BalloonController::OnDestroyed() {
  // An instance that is no longer the shared one leaves the link alone, since the calls there
  // belong to its successor.
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  GiftSessionLink& link = GiftSessionLink::Get();
  link.hideBalloon = nullptr;
  link.showBalloon = nullptr;
  link.balloonCancel = nullptr;
}

engine::Routine BalloonController::BalloonTimer(float delay) {
  co_await engine::WaitForSeconds(delay);
  BalloonStart();
  // The period stays twice the first delay.
  StartRoutine(BalloonTimer(2 * Constants_Glyphora::_balloonDelayCount));
}

void BalloonController::BalloonStart() {
  // With the result screen up this launch is skipped whole, music included; the timer simply tries
  // again one period later.
  if (GiftSessionLink::Get().IsResultUI()) return;
  GiftSessionLink::Get().PlayBGM(kBalloonMusic, 1);
  // Without this stop, the earlier tune's timer would bring the age music back in the middle of
  // the new tune.
  if (_tuneRoutine != 0) StopRoutine(_tuneRoutine);
  _tuneRoutine = StartRoutine(AgeMusicAfterTune());
  if (!_isBalloonStart && _balloon != nullptr) StartRoutine(BalloonFlight());
}

engine::Routine BalloonController::AgeMusicAfterTune() {
  co_await engine::WaitForSeconds(kTuneSeconds);
  // Clearing the id first tells BalloonStart and BalloonFlight that no tune routine is left to
  // stop.
  _tuneRoutine = 0;
  PlayAgeMusic();
}

void BalloonController::PlayAgeMusic() const {
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  // The selected age index serves directly as the music number; without game data it is 0.
  GiftSessionLink::Get().PlayBGM(data != nullptr ? data->_playerStat._selectedAgeIndex : 0, 1);
}

engine::Routine BalloonController::BalloonFlight() {
  _isBalloonStart = true;
  _balloon->SetActive(true);
  engine::Engine& engine = engine::Engine::Get();
  // From x = 100 to -1100 at 50 units per second a full flight takes about 24 s, so the 16.5 s
  // tune ends before an untouched balloon is gone.
  while (_balloon->LayoutPosition().x > kExitX) {
    const engine::Vec2 at = _balloon->LayoutPosition();
    _balloon->SetLayoutPosition({at.x - kSpeed * engine.GetTime().DeltaTime(), at.y});
    co_await engine::NextFrame{};
    // The result screen ends a flight as it opens.
    if (GiftSessionLink::Get().IsResultUI()) BalloonCancel();
  }
  _balloon->SetActive(false);
  // A flight begins wherever the balloon stands, so it must be put back here or the next loop
  // would end at once.
  _balloon->SetLayoutPosition(kWaitingPosition);
  // Cut short by a tap or a cancel (the flag went down before the balloon left the screen).
  if (!_isBalloonStart) GiftSessionLink::Get().SendAnalyticsEvent("AdBalloon");
  _isBalloonStart = false;
  // After an early end the tune may still be running; its timer is dropped so that it cannot
  // switch the music again later.
  if (_tuneRoutine != 0) {
    StopRoutine(_tuneRoutine);
    _tuneRoutine = 0;
  }
  PlayAgeMusic();
}

void BalloonController::BalloonCancel() {
  if (!_isBalloonStart || _balloon == nullptr) return;
  _isBalloonStart = false;
  // Exactly kExitX fails the loop's `>` test, so the flight routine leaves its loop when it next
  // checks the position.
  _balloon->SetLayoutPosition({kExitX, kWaitingPosition.y});
}

void BalloonController::HideBalloon() { SetImagesEnabled(false); }
void BalloonController::ShowBalloon() { SetImagesEnabled(true); }

void BalloonController::SetImagesEnabled(bool enabled) {
  if (_balloon == nullptr) return;
  bool found = false;
  ForEachImage(*_balloon, [&](engine::Image& image) {
    image.SetEnabled(enabled);
    found = true;
  });
  if (!found) platform::LogWarning("BalloonController: the balloon \"" + _balloon->Path() + "\" has no image to show or hide");
}

BalloonController::Gift BalloonController::DrawGift() {
  platform::RandomSource& random = engine::Engine::Get().Random();
  switch (random.Range(0, 3)) {
    case 0: {
      // A draw up to 5 gives one undo, 6 gives two and anything higher gives four.
      const int c = random.Range(0, 8);
      return {ItemType::Undo, c <= 5 ? 1 : (c == 6 ? 2 : 4)};
    }
    case 1:
      // A draw of 0.7 gives two items, while exactly 0.5 still gives one.
      return {ItemType::LevelUp, random.Range(0.0f, 1.0f) > 0.5f ? 2 : 1};
    default:
      return {ItemType::Clear, random.Range(0.0f, 1.0f) > 0.5f ? 2 : 1};
  }
}

void BalloonController::OnBalloonButton() {
  // A tap during the wonder zoom finds the pictures off and does nothing.
  bool visible = false;
  if (_balloon != nullptr) ForEachImage(*_balloon, [&](engine::Image& image) { visible = visible || image.IsEnabled(); });
  if (!visible || !_isBalloonStart) return;
  GiftSessionLink& link = GiftSessionLink::Get();
  link.ReportAchievementProgress(kAchievementId, 100);
  link.SendAnalyticsEvent("AdBalloon ShowAd");
  const Gift gift = DrawGift();
  link.SetItemCount(gift.item, GiftSessionLink::AddItems(gift.item, gift.count));
  link.ShowItemNotice(gift.item, gift.count);
  if (GameDataManager* data = GameDataManager::GetSharedInstance()) data->SaveData(false);
  // Lowering the flight flag also makes a second tap on the same balloon fail the check above, so
  // one flight gives one gift.
  BalloonCancel();
}

}  // namespace glyphora
