// The end of a game: the result screen with its counted-up score, the rating prompt and the
// music dip under the result jingle.
#include <algorithm>
#include <string>
#include <tuple>

#include "board/PlayBoardController.h"
#include "data/Constants_Glyphora.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "platform/StorePage.h"
#include "services/AudioManager.h"
#include "services/KorveltaUtility.h"
#include "ui/hud/HudPart.h"
#include "ui/hud/HudPanels.h"
#include "ui/hud/HudServices.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/hud/PlaySessionLink.h"
#include "ui/leaderboard/LeaderboardUIController.h"

namespace glyphora {
namespace {

constexpr const char* kFinishedGameAchievement = "glyphora.achievement.finished_game";
constexpr float kResultSlideSeconds = 0.5f;
constexpr float kResultBgmVolume = 0.15f;
// Counted from the start of the result screen. It outlasts the one-second wait and the two-second
// count-up in ResultScoreUpCoroutine, so the music stays low while the score is running.
constexpr float kBgmVolumeUpDelay = 5.4f;
constexpr float kCountUpSeconds = 2.0f;
constexpr float kRateSlideSeconds = 0.5f;
constexpr int kPadControl = 2;

// Drops the time of day so that review dates compare by calendar day. A prompt at 23:50 is stored
// as 00:00 of that day, so ten minutes past the next midnight already counts as a later day.
platform::DateTime Midnight(platform::DateTime date) {
  date.hour = 0;
  date.minute = 0;
  date.second = 0;
  return date;
}

// The tuples compare from the year down, so a later field matters only when all those before it
// are equal. Two equal dates give false, which ShouldAskForRating relies on to stay quiet for the
// rest of a day.
bool IsEarlier(const platform::DateTime& a, const platform::DateTime& b) {
  return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
         std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

bool IsPhone() {
  const platform::PlatformKind kind = engine::Engine::Get().Device().platform;
  return kind == platform::PlatformKind::IPhone || kind == platform::PlatformKind::Android;
}

}  // namespace

// Has to run before BindResultButtons, which skips every button that is still null. A part missing
// from the scene leaves its pointer null, and the code using it checks for that.
void PlaySceneUIController::FindResultParts() {
  engine::SceneObject& root = Owner();
  _resultUIAnchor = FindHudObject(root, "MainUIAnchor/ResultUIAnchor");
  if (_resultUIAnchor != nullptr) {
    _resultScoreText = FindHudPart<engine::Text>(*_resultUIAnchor, "ScoreText");
    _resultBestScoreText = FindHudPart<engine::Text>(*_resultUIAnchor, "BestScoreText");
    _resultRestartButton = FindHudPart<engine::Button>(*_resultUIAnchor, "RestartButton");
    _resultShareUI = FindHudObject(*_resultUIAnchor, "SHARE");
  }
  if (_resultShareUI != nullptr) {
    // The layout's own scale has to be read here, because ResultScoreUpCoroutine sets the group's
    // scale to 0 and later grows it back to this value.
    _resultShareScale = _resultShareUI->LocalScale();
    _resultInstaButton = FindHudPart<engine::Button>(*_resultShareUI, "ShareInstagramButton");
    const bool isIPhone = engine::Engine::Get().Device().platform == platform::PlatformKind::IPhone;
    _resultShareButton = FindHudPart<engine::Button>(*_resultShareUI, isIPhone ? "ShareOtherButton_Apple" : "ShareOtherButton_Android");
    // The other platform's share button is never used here.
    if (engine::SceneObject* other = _resultShareUI->Find(isIPhone ? "ShareOtherButton_Android" : "ShareOtherButton_Apple")) {
      other->SetActive(false);
    }
  }
  _rateUIAnchor = FindHudObject(root, "RateUI");
  _rateButton = FindHudPart<engine::Button>(root, "RateUI/Button_Rate");
}

void PlaySceneUIController::BindResultButtons() {
  if (_resultRestartButton != nullptr) _resultRestartButton->AddListener(*this, [this] { OnResultRestart(); });
  if (_resultInstaButton != nullptr) _resultInstaButton->AddListener(*this, [this] { OnResultShare(); });
  if (_resultShareButton != nullptr) _resultShareButton->AddListener(*this, [this] { OnResultShare(); });
  if (_rateButton != nullptr) _rateButton->AddListener(*this, [this] { OnRateButton(); });
}

// Shows one of the two share buttons and hides the other, depending on whether Instagram is
// installed. Both lead to OnResultShare, so the choice changes only which button the player sees.
void PlaySceneUIController::PickShareButtons() {
  const bool hasInstagram = CurrentServices().IsInstagramInstalled();
  if (_resultInstaButton != nullptr) _resultInstaButton->Owner().SetActive(hasInstagram);
  if (_resultShareButton != nullptr) _resultShareButton->Owner().SetActive(!hasInstagram);
}

// Ends the game in two stages. The record, the per-age best and the leaderboard are brought up to
// date first, while the board still holds the final score; then the play HUD slides out, the
// result card slides in and the count-up starts. Without player data the first stage is skipped
// and the screen still appears.
void PlaySceneUIController::SetResultUIState() {
  GameDataManager* data = Data();
  PlayBoardController* board = Board();
  if (PlaySessionLink* session = CurrentSession()) session->SetOnOffInput(false);
  HudServices& services = CurrentServices();
  if (services.IsSignedIn()) services.ReportAchievementProgress(kFinishedGameAchievement, 100);
  if (data != nullptr) {
    PlayerStatistics& record = data->_playerStat;
    record._isAdViewSort = false;
    // The cleared history and the record with the new best are stored in one commit.
    const auto group = data->SaveGroup();
    data->SetUndoData("");
    data->SetPrevScoreData("");
    if (board != nullptr) board->ClearPrevData();
    const int score = board != nullptr ? board->GetCurrentScore() : 0;
    // The clamped index is for the per-age best and the _leaderboardId lookup, where a value
    // outside 0 to _ageCount - 1 would read past the table. The analytics event reports the index
    // as stored.
    const int age = std::clamp(record._selectedAgeIndex, 0, Constants_Glyphora::_ageCount - 1);
    if (IsPhone() && board != nullptr) {
      services.SendAnalyticsEvent("MaxBuildingLevel", "AgeIndex : " + std::to_string(record._selectedAgeIndex),
                                  "Level" + std::to_string(board->GetCurrentMaxLevel()));
    }
    // Two bests are kept: _bestScore spans all ages, while RecordAgeBest keeps one for each age.
    // With an overall best of 5000 and an age best of 900, a score of 1200 leaves the first alone
    // and raises the second to 1200.
    record._bestScore = std::max(record._bestScore, score);
    LeaderboardUIController::RecordAgeBest(engine::Engine::Get().Preferences(), age, score);
    if (_resultBestScoreText != nullptr) _resultBestScoreText->SetText(KorveltaUtility::GetDecimalMarkNumber(record._bestScore));
    data->SaveData(true);
    if (services.IsSignedIn()) services.PostLeaderboardScore(Constants_Glyphora::_leaderboardId[static_cast<std::size_t>(age)], score);
  }
  PlaySound("Sounds/SFX/5sec_fx_bg");
  // The music stays at this level until DelayBgmVolumeUp, started on the next line, brings it back
  // to 1.
  AudioManager::GetSharedInstance().SetBgmVolume(kResultBgmVolume);
  StartRoutine(DelayBgmVolumeUp());
  _isResultUI = true;
  HideBalloon();

  // Changes only x and keeps the group's y and z. The score and the item bar leave towards
  // negative x, the tabs towards positive x, and the bottom bar goes down by the same distance
  // below.
  const auto slideX = [](engine::SceneObject* group, float x) {
    if (group == nullptr) return;
    const engine::Vec3 at = group->LocalPosition();
    Move(group, {x, at.y, at.z}, kResultSlideSeconds, false);
  };
  slideX(_scoreUIAnchor, -kResultSlideDistance);
  slideX(_itemBar.Anchor(), -kResultSlideDistance);
  for (engine::SceneObject* tab : _tabs) slideX(tab, kResultSlideDistance);
  _bottomBarPlace = BarPlace::Result;
  if (_bottomUIAnchor != nullptr) {
    const engine::Vec3 at = _bottomUIAnchor->LocalPosition();
    Move(_bottomUIAnchor, {at.x, -kResultSlideDistance, at.z}, kResultSlideSeconds, false);
  }
  if (_resultUIAnchor != nullptr) {
    _resultUIAnchor->SetActive(true);
    const engine::Vec3 at = _resultUIAnchor->LocalPosition();
    Move(_resultUIAnchor, {at.x, 0, at.z}, kResultSlideSeconds, true);
  }
  _itemBar.SetCancelButtonVisible(false);
  // The result card covers the help line's place; it comes back with the next game.
  if (_helpUIAnchor != nullptr) _helpUIAnchor->SetActive(false);
  StartRoutine(ResultScoreUpCoroutine());
}

// Plays the result in steps: one second of rest, two seconds of counting, half a second later the
// restart button and perhaps the rating prompt, and after another half second the share group. The
// restart button slides in only after the count, so the score is complete by then.
engine::Routine PlaySceneUIController::ResultScoreUpCoroutine() {
  if (_resultShareUI != nullptr) _resultShareUI->SetLocalScale(0.0f);
  if (ControlType() == kPadControl) CurrentPanels().SetControllerVisible(false);
  co_await engine::WaitForSeconds(1.0f);
  AudioManager& audio = AudioManager::GetSharedInstance();
  audio.PlayAudioSource("ScoreUp");
  const PlayBoardController* board = Board();
  const int score = board != nullptr ? board->GetCurrentScore() : 0;
  float e = 0;
  while (e < kCountUpSeconds) {
    // The shown number follows elapsed time, not the number of frames, so the count takes two
    // seconds at any frame rate. With a score of 1500, half a second in gives a fraction of 0.25
    // and the text 375.
    const float fraction = std::clamp(e / kCountUpSeconds, 0.0f, 1.0f);
    if (_resultScoreText != nullptr) {
      _resultScoreText->SetText(KorveltaUtility::GetDecimalMarkNumber(static_cast<int>(static_cast<float>(score) * fraction)));
    }
    co_await engine::NextFrame{};
    e += engine::Engine::Get().GetTime().DeltaTime();
  }
  audio.StopAudioSource("ScoreUp");
  // The loop ends without drawing a fraction of 1, so the final score is written here. It comes
  // straight from the integer, free of the float rounding that large scores get in the loop.
  if (_resultScoreText != nullptr) _resultScoreText->SetText(KorveltaUtility::GetDecimalMarkNumber(score));
  co_await engine::WaitForSeconds(0.5f);
  if (_resultRestartButton != nullptr) {
    engine::SceneObject& button = _resultRestartButton->Owner();
    const engine::Vec3 at = button.LocalPosition();
    Move(&button, {0, at.y, at.z}, 0.3f, true);
  }
  // The date is stored as soon as the prompt is shown, whether or not the player reacts, so
  // further games on the same day do not ask again.
  if (ShouldAskForRating()) {
    if (_rateUIAnchor != nullptr) _rateUIAnchor->SetActive(true);
    StartRoutine(SetOnRateUI());
    if (GameDataManager* data = Data()) data->SetReviewDate(Midnight(engine::Engine::Get().GetClock().Now()));
  }
  co_await engine::WaitForSeconds(0.5f);
  if (_resultShareUI != nullptr) {
    SetLayout(_resultShareUI, kShareGroupPosition);
    engine::Engine::Get().Tweens().Scale(*_resultShareUI, _resultShareScale, 0.2f, engine::Ease::OutBack);
  }
}

// Asks only when there is a store page, the last prompt was on an earlier day and the Rate button
// has not been pressed in this app version. OnRateButton stores the version, and the count-up
// routine stores the date.
bool PlaySceneUIController::ShouldAskForRating() const {
  const GameDataManager* data = Data();
  if (data == nullptr) return false;
  engine::Engine& engine = engine::Engine::Get();
  // Rating needs the store page the Rate button opens; a platform without one is not asked.
  if (!platform::StorePageUrl(engine.Device().platform)) return false;
  const platform::DateTime today = Midnight(engine.GetClock().Now());
  return IsEarlier(data->GetReviewDate(), today) && data->GetReviewVersion() != engine.Device().appVersion;
}

engine::Routine PlaySceneUIController::SetOnRateUI() {
  if (_rateUIAnchor == nullptr) co_return;
  _rateUIAnchor->SetActive(true);
  // A tween still running on the prompt could move it against the loop below, which sets the
  // position by hand each frame.
  engine::Engine::Get().Tweens().KillTweensOf(*_rateUIAnchor);
  float e = 0;
  while (e < kRateSlideSeconds) {
    // The factor 2 belongs to kRateSlideSeconds: 2 * e reaches 1 at 0.5 seconds, just as the loop
    // ends. Change both together. At 0.125 seconds the input is 0.25, which InOutQuad turns into
    // 0.125 of the way up.
    const float t = engine::Evaluate(engine::Ease::InOutQuad, std::min(2 * e, 1.0f));
    SetLayout(_rateUIAnchor, {_rateUIAnchor->LayoutPosition().x, kRateHiddenY + (kRateShownY - kRateHiddenY) * t});
    co_await engine::NextFrame{};
    e += engine::Engine::Get().GetTime().DeltaTime();
  }
  // The last frame may fall short of the end; the prompt comes to rest exactly there.
  SetLayout(_rateUIAnchor, {_rateUIAnchor->LayoutPosition().x, kRateShownY});
}

engine::Routine PlaySceneUIController::DelayBgmVolumeUp() {
  co_await engine::WaitForSeconds(kBgmVolumeUpDelay);
  AudioManager::GetSharedInstance().SetBgmVolume(1);
}

// The board is regenerated only when both the data and the board exist, since the age comes from
// the data. The session restart and the HUD's return to the game go ahead either way.
void PlaySceneUIController::OnResultRestart() {
  PlaySound("Sounds/SFX/button");
  GameDataManager* data = Data();
  PlayBoardController* board = Board();
  if (data != nullptr && board != nullptr) board->RegenerateBoard(data->_playerStat._selectedAgeIndex);
  if (PlaySessionLink* session = CurrentSession()) session->RegenerateGame();
  SetGameUIState();
}

void PlaySceneUIController::OnResultShare() {
  PlaySound("Sounds/SFX/button");
  StartRoutine(SetOnFlashUIAction(false));
}

// The press itself counts as having rated: the version is stored before the store opens, and
// nothing is read back from there. The prompt returns to its hidden position at once, where
// SetOnRateUI starts its next slide.
void PlaySceneUIController::OnRateButton() {
  if (GameDataManager* data = Data()) data->SetReviewVersion(engine::Engine::Get().Device().appVersion);
  if (_rateUIAnchor != nullptr) {
    _rateUIAnchor->SetLayoutPosition({0, kRateHiddenY});
    _rateUIAnchor->SetActive(false);
  }
  CurrentServices().OpenStorePage();
}

}  // namespace glyphora
