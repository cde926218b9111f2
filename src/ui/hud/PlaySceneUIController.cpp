/*
 * Drives the play scene's on-screen controls: scores, tabs, item bar, bottom bar, dialogs and the
 * slides between game states. OnCreated finds the scene objects, binds their buttons and puts the
 * bars at rest; OnStarted then fills in saved item counts and starts the delayed opening panels.
 * Button handlers read the shared game data and board, and reach dialogs and outside services
 * through the replaceable pointers kept here. The bars' intended places are remembered apart from
 * their tweens, so a resize can put them right. SetGameUIState leads back from the result screen
 * to play.
 */
#include "ui/hud/PlaySceneUIController.h"

#include <algorithm>
#include <string>

#include "board/PlayBoardController.h"
#include "board/SpriteChangeController.h"
#include "data/GameDataManager.h"
#include "engine/Camera.h"
#include "engine/CanvasMapping.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/ClipPlayer.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "services/AudioManager.h"
#include "services/KorveltaUtility.h"
#include "services/LocalizationManager.h"
#include "services/TextLocalizationController.h"
#include "ui/hud/HudPanels.h"
#include "ui/hud/HudPart.h"
#include "ui/hud/HudServices.h"
#include "ui/result/NoMoreMoveUIController.h"
#include "ui/hud/PlaySessionLink.h"
#include "ui/hud/TabBadgeLayout.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/dialogs/StartPanelQueue.h"
#include "ui/settings/TutorialUIController.h"
#include "ui/gifts/DailyBonusUIController.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

// Default targets for the two pointers below, which therefore are never null and can be used
// without a check.
HudServices g_silentServices;
HudServices* g_services = &g_silentServices;
HudPanels g_absentPanels;
HudPanels* g_panels = &g_absentPanels;
// Unlike the services and panels this may be null, so each use tests it first.
PlaySessionLink* g_session = nullptr;

// The index in this list is the tab's index throughout: the same i picks its name here, its height
// in kTabY, its objects in _tabs and its handler in BindButtons.
constexpr const char* kTabNames[3] = {"AgeButton", "SpecialAgeButton", "MoreGamesButton"};
constexpr float kTabY[3] = {-27.0f, -169.5f, -315.0f};
constexpr float kMainSlideSeconds = 0.5f;
constexpr float kPopupDelay = 0.5f;
constexpr float kFlashSeconds = 0.5f;
constexpr float kRewardFlightSeconds = 1.2f;
constexpr float kHalfCanvasHeight = 667;
constexpr int kSwipeControl = 1;
constexpr int kPadControl = 2;
constexpr int kFiveByFiveAge = 5;

}  // namespace

PlaySceneUIController* PlaySceneUIController::_sharedInstance = nullptr;

// Copies the component base and nothing else. The fields start from their own initialisers, so a
// copy holds no pointers to the original's scene objects and finds its own in OnCreated.
PlaySceneUIController::PlaySceneUIController(const PlaySceneUIController& other) : ComponentOf(other) {}

PlaySceneUIController::~PlaySceneUIController() {
  // Another HUD may have registered itself since; its entry must survive this one's end.
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

void PlaySceneUIController::SetSessionLink(PlaySessionLink* link) { g_session = link; }
void PlaySceneUIController::ClearSessionLink(const PlaySessionLink* link) {
  // Compares before clearing, so an old session that ends late cannot disconnect the one that
  // replaced it.
  if (g_session == link) g_session = nullptr;
}
// The object stays the caller's: nothing here deletes it, so it must outlive its use or be
// replaced by passing null.
void PlaySceneUIController::SetServices(HudServices* services) { g_services = services != nullptr ? services : &g_silentServices; }
void PlaySceneUIController::SetPanels(HudPanels* panels) { g_panels = panels != nullptr ? panels : &g_absentPanels; }

PlaySessionLink* PlaySceneUIController::CurrentSession() { return g_session; }
HudServices& PlaySceneUIController::CurrentServices() { return *g_services; }
HudPanels& PlaySceneUIController::CurrentPanels() { return *g_panels; }

GameDataManager* PlaySceneUIController::Data() const { return GameDataManager::GetSharedInstance(); }
PlayBoardController* PlaySceneUIController::Board() const { return PlayBoardController::GetSharedInstance(); }
// Without game data this gives 0, which equals neither the swipe nor the pad value, so callers'
// comparisons simply fail.
int PlaySceneUIController::ControlType() const {
  const GameDataManager* data = Data();
  return data != nullptr ? data->GetController() : 0;
}

void PlaySceneUIController::PlaySound(const std::string& path) {
  AudioManager::GetSharedInstance().PlaySimpleSound(path, 1, false);
}

void PlaySceneUIController::Move(engine::SceneObject* target, engine::Vec3 to, float seconds, bool outBack) {
  if (target == nullptr) return;
  engine::TweenScheduler& tweens = engine::Engine::Get().Tweens();
  // The earlier slide of this object has to stop first, or two tweens would write its position in
  // the same frames.
  tweens.KillTweensOf(*target);
  tweens.MoveLocal(*target, to, seconds, outBack ? engine::Ease::OutBack : engine::Ease::InOutQuad);
}

void PlaySceneUIController::MoveLayout(engine::SceneObject* target, engine::Vec2 to, float seconds) {
  if (target == nullptr) return;
  engine::TweenScheduler& tweens = engine::Engine::Get().Tweens();
  // X and Y run as two separate tweens. The kill must come before both; between them it would stop
  // the X slide just started.
  tweens.KillTweensOf(*target);
  tweens.MoveLayoutX(*target, to.x, seconds, engine::Ease::OutBack);
  tweens.MoveLayoutY(*target, to.y, seconds, engine::Ease::OutBack);
}

void PlaySceneUIController::SetLayout(engine::SceneObject* target, engine::Vec2 at) {
  if (target != nullptr) target->SetLayoutPosition(at);
}

// --- set-up

void PlaySceneUIController::OnCreated() {
  // The HUD created last becomes the shared instance.
  _sharedInstance = this;
  // Finding comes before everything below: binding, sprite choice and placing work on the pointers
  // set here and skip those that are null.
  FindParts();
  FindResultParts();
  if (_scoreButton != nullptr) {
    if (auto* picture = _scoreButton->Owner().GetComponentInChildren<SpriteChangeController>()) {
      const bool isIPhone = engine::Engine::Get().Device().platform == platform::PlatformKind::IPhone;
      picture->SetSprite(isIPhone ? 0 : 1, true);
    }
  }
  for (engine::SceneObject* on : _tabOn) {
    if (on != nullptr) on->SetActive(false);
  }
  BindButtons();
  // The item bar keeps no game rules of its own for presses: it hands the pressed index, or the
  // cancel press, back to this class.
  _itemBar.Bind(Owner(), *this, [this](int i) { OnItemButton(i); }, [this] { OnLevelUpCancel(); });
  BindResultButtons();
  PickShareButtons();
  // Also takes the first screen measurement, which OnUpdate compares against from then on.
  PlaceAtRest();
  // Parked above the game until a game ends: on a screen taller than the game the space above
  // the game's column would otherwise show its lower edge.
  if (_resultUIAnchor != nullptr) _resultUIAnchor->SetActive(false);
}

void PlaySceneUIController::FindParts() {
  engine::SceneObject& root = Owner();
  _mainUIAnchor = FindHudObject(root, "MainUIAnchor");
  _topUIAnchor = FindHudObject(root, "MainUIAnchor/TopUIAnchor");
  _scoreUIAnchor = FindHudObject(root, "MainUIAnchor/TopUIAnchor/ScoreUIAnchor");
  // Children are looked up from their group rather than the root, so a missing group leaves its
  // whole set of pointers null.
  if (_scoreUIAnchor != nullptr) {
    _scoreButton = FindHudPart<engine::Button>(*_scoreUIAnchor, "RankingButton");
    _scoreText = FindHudPart<engine::Text>(*_scoreUIAnchor, "ScoreText");
    _bestScoreText = FindHudPart<engine::Text>(*_scoreUIAnchor, "BestScoreText");
  }
  if (_topUIAnchor != nullptr) {
    for (int i = 0; i < 3; ++i) {
      _tabs[i] = FindHudObject(*_topUIAnchor, kTabNames[i]);
      // A missing tab keeps its On and Off pointers null too; the other tabs are still searched.
      if (_tabs[i] == nullptr) continue;
      // The two looks are children named after the tab, for example "AgeButtonOn" and
      // "AgeButtonOff" below "AgeButton".
      _tabOn[i] = FindHudObject(*_tabs[i], std::string(kTabNames[i]) + "On");
      _tabOff[i] = FindHudObject(*_tabs[i], std::string(kTabNames[i]) + "Off");
    }
    if (_tabs[0] != nullptr) {
      _updateNotiObj = FindHudObject(*_tabs[0], "UpdateNotiImage");
      _notiImage = FindHudObject(*_tabs[0], "NotiImage");
    }
    if (_tabs[1] != nullptr) {
      _specialUpdateNotiObj = FindHudObject(*_tabs[1], "UpdateNotiImage");
      _specialUpdateNotiAnimation = FindHudObject(*_tabs[1], "Fx_Glow");
      _specialNotiImage = FindHudObject(*_tabs[1], "NotiImage");
    }
  }
  _helpUIAnchor = FindHudObject(root, "MainUIAnchor/HelpUIAnchor");
  _bottomUIAnchor = FindHudObject(root, "MainUIAnchor/BottomUIAnchor");
  _buildingInfoButton = FindHudPart<engine::Button>(root, "MainUIAnchor/BottomUIAnchor/BuildingInfoButton");
  if (_buildingInfoButton != nullptr) {
    engine::SceneObject& info = _buildingInfoButton->Owner();
    _buildingInfoAgeNameText = FindHudPart<TextLocalizationController>(info, "TextAgeName");
    _ownedBuildingCountText = FindHudPart<engine::Text>(info, "CountText");
    _ageBuildingCountText = FindHudPart<engine::Text>(info, "MaxCountText");
    _buildingProgressImage = FindHudPart<engine::Image>(info, "Image_Guage_bar");
    _newBuildingNotiImage = FindHudObject(info, "Image");
  }
  _restartButton = FindHudPart<engine::Button>(root, "MainUIAnchor/BottomUIAnchor/RestartButton");
  _settingButton = FindHudPart<engine::Button>(root, "MainUIAnchor/BottomUIAnchor/SettingButton");
  _shareButton = FindHudPart<engine::Button>(root, "MainUIAnchor/BottomUIAnchor/CaptureButton");
  _coverButton = FindHudObject(root, "MainUIAnchor/CoverButton");
  _flashEffectObj = FindHudObject(root, "MainUIAnchor/FX_CameraFlash");
  _balloon = FindHudObject(root, "MainUIAnchor/Image_HotAirBalloon");
}

void PlaySceneUIController::BindButtons() {
  // Takes a member function pointer so that one helper serves all these buttons. A button that was
  // not found is passed over, and the rest of the HUD still works.
  const auto bind = [this](engine::Button* button, void (PlaySceneUIController::*handler)()) {
    if (button != nullptr) button->AddListener(*this, [this, handler] { (this->*handler)(); });
  };
  bind(_scoreButton, &PlaySceneUIController::OnRankingButton);
  for (int i = 0; i < 3; ++i) {
    static constexpr void (PlaySceneUIController::*kTabHandlers[3])() = {
        &PlaySceneUIController::OnAgeButton, &PlaySceneUIController::OnSpecialAgeButton,
        &PlaySceneUIController::OnMoreGamesButton};
    // Tabs are stored as plain scene objects, so the button component is fetched here; a tab
    // without one gets a null and is skipped by bind.
    bind(_tabs[i] != nullptr ? _tabs[i]->GetComponent<engine::Button>() : nullptr, kTabHandlers[i]);
  }
  bind(_buildingInfoButton, &PlaySceneUIController::OnBuildingInfoButton);
  bind(_restartButton, &PlaySceneUIController::OnRestartButton);
  bind(_settingButton, &PlaySceneUIController::OnSettingButton);
  bind(_shareButton, &PlaySceneUIController::OnCaptureButton);
}

void PlaySceneUIController::MeasureScreen() {
  const engine::Vec2 screen = engine::Engine::Get().ScreenSize();
  const bool isIPhone = engine::Engine::Get().Device().platform == platform::PlatformKind::IPhone;
  // Remembered as measured, so that OnUpdate does its work once per change of size and not in each
  // frame.
  _measuredScreen = screen;
  // Only an iPhone counts as tall. 1170 by 2532 gives about 0.462, below 0.47, so it is tall; 750
  // by 1334 gives about 0.562 and is not. The height test comes first to keep a zero height out of
  // the division.
  _isTallScreen = isIPhone && screen.y > 0 && screen.x / screen.y < kTallScreenRatio;
  // Zero on other screens. With a margin of 100 the rest heights become 42 for the top bar and
  // -138 for the bottom bar, against 0 and -96 on a screen that is not tall.
  _tallMargin = _isTallScreen ? engine::CanvasMapping::ForScreen(screen).Margin().y : 0;
}

void PlaySceneUIController::PlaceAtRest() {
  // Must run first, since both rest heights are worked out from the tall flag and margin it sets.
  MeasureScreen();
  // The top bar keeps the x it has in the scene, while the bottom bar is centred at 0.
  if (_topUIAnchor != nullptr) SetLayout(_topUIAnchor, {_topUIAnchor->LayoutPosition().x, TopRestY()});
  if (_bottomUIAnchor != nullptr) SetLayout(_bottomUIAnchor, {0, BottomRestY()});
}

float PlaySceneUIController::SlideOutY() {
  // Beyond the screen's edge also where the screen reaches above and below the game's column.
  return kSlideOutDistance + engine::CanvasMapping::ForScreen(engine::Engine::Get().ScreenSize()).Margin().y;
}

void PlaySceneUIController::OnUpdate(float) {
  if (engine::Engine::Get().ScreenSize() == _measuredScreen) return;
  MeasureScreen();
  // A bar at rest or slid out, or sliding there, goes straight to that place of the new shape:
  // a taller screen would otherwise show a slid-out bar in the space beyond the game's column.
  // One away under the result screen returns to the new rest when the next game starts.
  engine::TweenScheduler& tweens = engine::Engine::Get().Tweens();
  if (_topUIAnchor != nullptr) {
    // A running slide would otherwise go on writing positions towards the old shape's target and
    // undo the placement below.
    tweens.KillTweensOf(*_topUIAnchor);
    SetLayout(_topUIAnchor, {_topUIAnchor->LayoutPosition().x, _topBarPlace == BarPlace::Rest ? TopRestY() : SlideOutY()});
  }
  if (_bottomUIAnchor != nullptr && _bottomBarPlace != BarPlace::Result) {
    tweens.KillTweensOf(*_bottomUIAnchor);
    SetLayout(_bottomUIAnchor, {0, _bottomBarPlace == BarPlace::Rest ? BottomRestY() : -SlideOutY()});
  }
}

void PlaySceneUIController::OnStarted() {
  // Either badge may be missing from the scene, hence the test inside the loop.
  for (engine::SceneObject* badge : {_updateNotiObj, _specialUpdateNotiObj}) {
    if (badge != nullptr) TabBadgeLayout::FitToWord(*badge);
  }
  // The counts come from the saved player record. Without game data the item bar keeps what it
  // shows.
  if (GameDataManager* data = Data()) {
    const PlayerStatistics& record = data->_playerStat;
    SetItemCount(ItemType::Undo, record._rewindItemCount);
    SetItemCount(ItemType::LevelUp, record._levelUpItemCount);
    SetItemCount(ItemType::Clear, record._clearItemCount);
  }
  SetAgeUnlockNoti();
  SetSpecialAgeUnlockNoti();
  StartRoutine(DelayPopupOn());
}

void PlaySceneUIController::OnDestroyed() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
  // Gives the session the chance to drop its reference to this HUD before the object goes away.
  if (g_session != nullptr) g_session->ReleaseHud(*this);
}

// Runs half a second after the scene starts and again after each return from the result screen. A
// first play gets the tutorial and swipe control and ends there; otherwise the daily bonus is
// asked for and the pad is shown or hidden by the saved control.
engine::Routine PlaySceneUIController::DelayPopupOn() {
  co_await engine::WaitForSeconds(kPopupDelay);
  GameDataManager* data = Data();
  if (data == nullptr) co_return;
  if (data->GetIsFirstPlay()) {
    g_services->SendAnalyticsEvent("Tutorial", "", "");
    // The first play starts with swipe control, so the pad is hidden to match.
    data->SetController(kSwipeControl);
    g_panels->SetControllerVisible(false);
    OpenTutorialInTurn();
    co_return;
  }
  // This may only queue the bonus. The routine does not wait for it, so the control setup below
  // happens either way.
  OpenDailyBonusInTurn();
  engine::Engine& engine = engine::Engine::Get();
  // Resets the control to swipe on this one app version. The updated flag set inside keeps the
  // block from running again, and the early return skips the choice by saved control, which has
  // just been settled.
  if (engine.Device().platform == platform::PlatformKind::IPhone && engine.Device().appVersion == "1.5.5" &&
      !data->GetIsUpdated()) {
    data->SetController(kSwipeControl);
    g_panels->SetControllerVisible(false);
    data->SetIsUpdated(true);
    co_return;
  }
  // A control value that is neither swipe nor pad leaves the pad as it is.
  const int control = data->GetController();
  if (control == kSwipeControl) g_panels->SetControllerVisible(false);
  if (control == kPadControl) g_panels->SetControllerVisible(true);
}

void PlaySceneUIController::OpenInTurn(StartPanelQueue::Panel panel, std::function<bool()> isShowing,
                                       std::function<void()> open) {
  // The queue may call back after the scene has gone. The handle then yields null and the retry
  // does nothing, where a captured this would dangle.
  const engine::Handle<PlaySceneUIController> self = engine::MakeHandle(this);
  const auto retry = [self, panel, isShowing, open] {
    if (PlaySceneUIController* hud = self.Get()) hud->OpenInTurn(panel, isShowing, open);
  };
  // True means the panel has to wait and the queue holds the retry, so open must not run now. The
  // retry comes through this method again with the same arguments and asks for its turn anew.
  if (StartPanelQueue::WaitForTurn(panel, retry, isShowing)) return;
  open();
}

void PlaySceneUIController::OpenTutorialInTurn() {
  OpenInTurn(
      StartPanelQueue::Panel::Tutorial,
      [] {
        // Tells the queue whether the tutorial is still up; a scene without one counts as not
        // showing.
        const TutorialUIController* tutorial = TutorialUIController::GetSharedInstance();
        return tutorial != nullptr && tutorial->IsShown();
      },
      [] { g_panels->OpenTutorial(); });
}

void PlaySceneUIController::OpenDailyBonusInTurn() {
  // The bonus is checked (and the day stamped) only when its turn comes, so a bonus that waits
  // is never lost.
  OpenInTurn(
      StartPanelQueue::Panel::DailyBonus,
      [] {
        // Looked up at each call instead of captured, so the answer fits whichever bonus screen
        // exists at that moment.
        const DailyBonusUIController* bonus = DailyBonusUIController::GetSharedInstance();
        return bonus != nullptr && bonus->IsOpen();
      },
      [] { g_panels->OpenDailyBonusIfDue(); });
}

// --- PlaySceneHud

void PlaySceneUIController::SetScore(int score) {
  if (_scoreText != nullptr) _scoreText->SetText(KorveltaUtility::GetDecimalMarkNumber(score));
  if (_restartButton != nullptr) _restartButton->Owner().SetActive(true);
  // Each score update also recolours the item buttons for the selected age; without game data age
  // 0 is used.
  const GameDataManager* data = Data();
  ChangeItemButtonColor(data != nullptr ? data->_playerStat._selectedAgeIndex : 0);
}

void PlaySceneUIController::SetBestScore(int bestScore) {
  if (_bestScoreText != nullptr) _bestScoreText->SetText(KorveltaUtility::GetDecimalMarkNumber(bestScore));
}

void PlaySceneUIController::SetItemButtonInteractable(ItemType itemType, bool interactable) {
  _itemBar.SetItemButtonInteractable(itemType, interactable);
}

void PlaySceneUIController::SetItemTextColor() {
  const GameDataManager* data = Data();
  _itemBar.SetItemTextColor(data != nullptr ? data->_playerStat._selectedAgeIndex : 0);
}

void PlaySceneUIController::SetItemCount(ItemType itemType, int count) { _itemBar.SetItemCount(itemType, count); }

// Takes counts, not indices. With 6, 12 and 1 the button reads "6" and " / 12", the bar fills to
// 0.5 and the new-building mark shows.
void PlaySceneUIController::SetBuildingInfoButton(int currentCount, int maxCount, int newCount) {
  const GameDataManager* data = Data();
  const int age = data != nullptr ? data->_playerStat._selectedAgeIndex : 0;
  // The age's name follows the language: "Age_" and the age index.
  const std::string ageNameId = "Age_" + std::to_string(age);
  if (_buildingInfoAgeNameText != nullptr) _buildingInfoAgeNameText->SetLocalizationString(ageNameId);
  if (_ownedBuildingCountText != nullptr) _ownedBuildingCountText->SetText(std::to_string(currentCount));
  if (_ageBuildingCountText != nullptr) _ageBuildingCountText->SetText(" / " + std::to_string(maxCount));
  if (_buildingProgressImage != nullptr) {
    // The casts keep 3 of 12 from becoming 0 by integer division, and a maximum of 0 gives an
    // empty bar instead of a division by zero.
    _buildingProgressImage->SetFillAmount(maxCount > 0 ? static_cast<float>(currentCount) / static_cast<float>(maxCount) : 0);
  }
  if (_newBuildingNotiImage != nullptr) _newBuildingNotiImage->SetActive(newCount > 0);
}

void PlaySceneUIController::SetOnOffItemButtonLevelUpState(bool isOn) {
  _isWandChoice = isOn;
  _itemBar.SetOnOffLevelUpState(isOn);
  // However the wand's choice ends (a dialog, a panel, the game's end or a restart), the board
  // loses its dimmed look with it.
  if (!isOn) {
    // The board may already be gone when the choice ends during a scene change, so it is looked up
    // and tested here.
    if (PlayBoardController* board = Board()) board->SetOnOffPlusItemBoard(false);
  }
}

void PlaySceneUIController::StartRewardFX(engine::SceneObject& building) {
  engine::Engine& engine = engine::Engine::Get();
  // Without the button there is no place to fly to, so no effect is created.
  if (_buildingInfoButton == nullptr) return;
  engine::SceneObject* effect = engine.Instantiate("Prefabs/Effects/RewardFx", nullptr);
  if (effect == nullptr) return;
  effect->SetWorldPosition(building.WorldPosition());
  // The button lies on the canvas (canvas units from the view's centre); the effect flies in the
  // world, where the camera shows half its size in world units over half the canvas height.
  const engine::Camera& camera = engine.MainCamera();
  const engine::Vec3 onCanvas = _buildingInfoButton->Owner().WorldPosition();
  // Example: with an orthographic size of 5 one canvas unit is 5 / 667, about 0.0075 world units,
  // so a button 200 units right of the centre is a target about 1.5 right of the camera. The
  // effect keeps its own z.
  const float worldPerCanvasUnit = camera.OrthographicSize() / kHalfCanvasHeight;
  const engine::Vec3 target{camera.Position().x + onCanvas.x * worldPerCanvasUnit,
                            camera.Position().y + onCanvas.y * worldPerCanvasUnit, effect->WorldPosition().z};
  // The effect could be destroyed before its flight ends; the handle lets the final step find that
  // out instead of destroying it twice.
  const engine::Handle<engine::SceneObject> flying = engine::MakeHandle(effect);
  engine.Tweens().Move(*effect, target, kRewardFlightSeconds, engine::Ease::OutQuad,
                       [flying] {
                         if (engine::SceneObject* done = flying.Get()) engine::Engine::Get().Destroy(*done);
                       });
}

void PlaySceneUIController::SetControllerVisible(bool isVisible) { g_panels->SetControllerVisible(isVisible); }

// False means there is no such screen in the scene. True means the request was dealt with, even
// where nothing new was opened.
bool PlaySceneUIController::OpenNoMoreMoves(bool alreadyAligned) {
  NoMoreMoveUIController* screen = NoMoreMoveUIController::GetSharedInstance();
  if (screen == nullptr) return false;
  // Arrow keys still try moves behind the screen and behind the result of a finished game;
  // those tries are answered here without opening the screen a second time.
  if (_isResultUI || screen->IsShowing()) return true;
  screen->SetOnUI(alreadyAligned);
  return true;
}

// Returns false only if the scene has no dialog. True covers both an offer shown now and one
// waiting in the queue, which comes back through this method when its turn arrives.
bool PlaySceneUIController::OfferStartingGift(int level, std::function<void()> onYes) {
  PopupUIController* popup = PopupUIController::SharedInstance();
  if (popup == nullptr) return false;
  const engine::Handle<PlaySceneUIController> self = engine::MakeHandle(this);
  // The callback takes its own copy of onYes, so the move into _startingGiftYes further down
  // cannot empty a waiting offer.
  if (StartPanelQueue::WaitForTurn(StartPanelQueue::Panel::StartingGift, [self, level, onYes] {
        if (PlaySceneUIController* hud = self.Get()) hud->OfferStartingGift(level, onYes);
      })) {
    return true;
  }
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  // The text holds "*" where the level belongs; level 3 puts "3" there.
  const std::string text = KorveltaUtility::ReplaceAll(texts.GetLocalizedString("Pop_Adstart_Text"), "*", std::to_string(level));
  // The dialog's callback is a member function without arguments, so the action to run on yes has
  // to wait in a field.
  _startingGiftYes = std::move(onYes);
  popup->SetOnPopupUI(texts.GetLocalizedString("Pop_Adstart_Title"), text, "Pop_Adstart_Yes", "Pop_Adstart_Cancel",
                      VoidCallback::Bind(*this, &PlaySceneUIController::OnStartingGiftYes), VoidCallback());
  return true;
}

void PlaySceneUIController::OnStartingGiftYes() {
  // Taken out of the field before the call, so that an action which makes a new offer can store
  // its own without it being cleared afterwards. The explicit null is needed because a moved-from
  // std::function has no guaranteed content.
  std::function<void()> yes = std::move(_startingGiftYes);
  _startingGiftYes = nullptr;
  if (yes) yes();
}

// --- bars

void PlaySceneUIController::SetOnOffMainUI(bool isOn) {
  SetOnOffTopUI(isOn);
  // The help line lies over the board, where the no-more-moves screen opens.
  if (_helpUIAnchor != nullptr) _helpUIAnchor->SetActive(isOn);
  // Set when the slide starts, not when it ends: a resize in mid-slide then sends the bar to where
  // it was heading.
  _bottomBarPlace = isOn ? BarPlace::Rest : BarPlace::SlidOut;
  if (isOn) {
    MoveLayout(_itemBar.Anchor(), {0, 0}, kMainSlideSeconds);
    MoveLayout(_bottomUIAnchor, {0, BottomRestY()}, kMainSlideSeconds);
  } else {
    // The item bar leaves to the left, the bottom bar downwards. Only the vertical way out needs
    // the extra screen margin.
    MoveLayout(_itemBar.Anchor(), {-kSlideOutDistance, 0}, kMainSlideSeconds);
    MoveLayout(_bottomUIAnchor, {0, -SlideOutY()}, kMainSlideSeconds);
  }
}

void PlaySceneUIController::SetOnOffTopUI(bool isOn) {
  if (_topUIAnchor == nullptr) return;
  _topBarPlace = isOn ? BarPlace::Rest : BarPlace::SlidOut;
  if (!isOn) {
    MoveLayout(_topUIAnchor, {0, SlideOutY()}, kMainSlideSeconds);
  } else {
    // On a tall screen the bar keeps its present x; elsewhere it also returns to 0.
    MoveLayout(_topUIAnchor, {_isTallScreen ? _topUIAnchor->LayoutPosition().x : 0, TopRestY()}, kMainSlideSeconds);
  }
}

void PlaySceneUIController::SetVisibleItemButtons(bool isOn) {
  // The score and the first tab are not in this list and stay as they are.
  for (engine::SceneObject* group : {_itemBar.Anchor(), _tabs[2], _tabs[1], _bottomUIAnchor}) {
    if (group != nullptr) group->SetActive(isOn);
  }
  // The result screen comes back only where it is up; a parked one stays hidden.
  if (_resultUIAnchor != nullptr) _resultUIAnchor->SetActive(isOn && _isResultUI);
  // The rating prompt of the result screen would stand between the card's buttons; it steps
  // aside while the card is up and comes back with the result screen.
  if (_rateUIAnchor == nullptr) return;
  // The flag is set only if the prompt was really up, so a prompt that was hidden before the card
  // stays hidden after it. A second hide finds the prompt inactive and leaves the flag alone.
  if (!isOn && _rateUIAnchor->IsActiveSelf()) {
    _rateUIAnchor->SetActive(false);
    _isRateHiddenByCard = true;
  } else if (isOn && _isRateHiddenByCard) {
    _rateUIAnchor->SetActive(true);
    _isRateHiddenByCard = false;
  }
}

void PlaySceneUIController::SetAgeUnlockNoti() {
  if (_updateNotiObj != nullptr) _updateNotiObj->SetActive(false);
  if (_notiImage != nullptr) _notiImage->SetActive(false);
}

void PlaySceneUIController::SetSpecialAgeUnlockNoti() {
  const GameDataManager* data = Data();
  // Missing game data counts as nothing new, which switches the badge and its glow off.
  const bool isNew = data != nullptr && data->GetIsUpdateAge();
  if (_specialUpdateNotiObj != nullptr) _specialUpdateNotiObj->SetActive(isNew);
  if (_specialUpdateNotiAnimation != nullptr) _specialUpdateNotiAnimation->SetActive(isNew);
  if (_specialNotiImage != nullptr) _specialNotiImage->SetActive(false);
}

// --- buttons

void PlaySceneUIController::OnRankingButton() {
  PlaySound("Sounds/SFX/button");
  // The games service's screen is the scene's leaderboard screen where there is one.
  const auto show = [] {
    // The scene's own screen goes first; the service is asked only when the panels report that
    // they opened none.
    if (!g_panels->OpenLeaderboard()) g_services->ShowLeaderboard();
  };
  if (g_services->IsSignedIn()) {
    show();
    return;
  }
  // A failed sign-in shows nothing.
  g_services->SignIn([show](bool signedIn) {
    if (signedIn) show();
  });
}

void PlaySceneUIController::OnAgeButton() {
  PlaySound("Sounds/SFX/button");
  g_panels->OpenAgeSelect();
}

void PlaySceneUIController::OnSpecialAgeButton() {
  PlaySound("Sounds/SFX/Button");
  g_panels->OpenSpecialAgeSelect();
}

void PlaySceneUIController::OnMoreGamesButton() {
  PlaySound("Sounds/SFX/Button");
  g_panels->OpenMoreGames();
}

void PlaySceneUIController::OnBuildingInfoButton() {
  PlaySound("Sounds/SFX/button");
  GameDataManager* data = Data();
  if (data == nullptr) return;
  const PlayerStatistics& record = data->_playerStat;
  const int age = record._selectedAgeIndex;
  // A negative age turns into a huge unsigned value here, so the one size test below rejects it as
  // well as an age past the end.
  const std::size_t slot = static_cast<std::size_t>(age);
  if (slot >= record._unlockBuildingIndex.size()) return;
  const int unlocked = record._unlockBuildingIndex[slot];
  // Brings the stored count for this age level with the unlocked index as the panel is opened.
  if (slot < data->_currentUnlockBuildingCount.size()) data->_currentUnlockBuildingCount[slot] = unlocked;
  int waiting = 0;
  if (slot < record._unlockBuildingRewardIndex.size()) {
    const std::vector<std::int32_t>& rewards = record._unlockBuildingRewardIndex[slot];
    // Counts zero entries from index 3 up to the unlocked one, staying inside the list. With 5
    // unlocked and entries 1, 0, 0 at indices 3 to 5, two are waiting.
    for (int k = 3; k <= unlocked && k < static_cast<int>(rewards.size()); ++k) waiting += rewards[static_cast<std::size_t>(k)] == 0 ? 1 : 0;
  }
  // The unlocked value is an index from 0, so one is added for the count: index 5 shows as 6.
  SetBuildingInfoButton(unlocked + 1, Constants_Glyphora::WonderLevel(age), waiting);
  g_panels->OpenBuildingInfo(age);
}

void PlaySceneUIController::OnRestartButton() {
  PlaySound("Sounds/SFX/button");
  if (ControlType() == kPadControl) g_panels->SetControllerVisible(true);
  PopupUIController* popup = PopupUIController::SharedInstance();
  // Without a dialog the question cannot be asked, so the running game is left untouched.
  if (popup == nullptr) {
    platform::LogWarning("PlaySceneUIController: no dialog in the scene for the restart question");
    return;
  }
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  // Title and text are passed already translated, the two button labels as text ids. The empty
  // callback makes "no" do nothing more here.
  popup->SetOnPopupUI(texts.GetLocalizedString("Pop_Restart_Title"), texts.GetLocalizedString("Pop_Restart_Text01"),
                      "Pop_Restart_Yes", "Pop_Restart_No", VoidCallback::Bind(*this, &PlaySceneUIController::OnRestartYes),
                      VoidCallback());
}

void PlaySceneUIController::OnRestartYes() {
  GameDataManager* data = Data();
  PlayBoardController* board = Board();
  // Nothing has been changed yet at this point, so a missing board or data leaves the game whole.
  if (data == nullptr || board == nullptr) return;
  const int age = data->_playerStat._selectedAgeIndex;
  const int size = age == kFiveByFiveAge ? 5 : 4;
  // A board of the right size is refilled in place. Changing between 4 and 5 needs the old board
  // destroyed before the new one is set up.
  if (board->GetMapSize() == size) {
    board->RegenerateBoard(age);
  } else {
    board->DestroyBoard();
    board->InitBoard(size);
  }
  // Comes after the board work, so the session restarts on a board that already fits the selected
  // age.
  if (g_session != nullptr) g_session->RegenerateGame();
  // Cleared before SaveData so that the save includes it.
  data->_playerStat._isAdViewSort = false;
  data->SaveData(false);
}

void PlaySceneUIController::OnSettingButton() {
  PlaySound("Sounds/SFX/button");
  g_panels->OpenSettings();
}

void PlaySceneUIController::OnCaptureButton() { StartRoutine(SetOnFlashUIAction(true)); }

// Hides the pad, plays the flash for half a second, then opens the screenshot card and clears the
// item bar, two tabs and the bottom bar out of its way.
engine::Routine PlaySceneUIController::SetOnFlashUIAction(bool isPlaying) {
  if (ControlType() == kPadControl) g_panels->SetControllerVisible(false);
  if (_flashEffectObj != nullptr) {
    // Activated and brought to the centre before the clip is played on its child.
    _flashEffectObj->SetActive(true);
    _flashEffectObj->SetLocalPosition({0, 0, 0});
    if (auto* clip = FindHudPart<engine::ClipPlayer>(*_flashEffectObj, "Set")) clip->Play("CameraFlash");
  }
  co_await engine::WaitForSeconds(kFlashSeconds);
  if (_flashEffectObj != nullptr) {
    _flashEffectObj->SetActive(false);
    // Parked far above the view as well as switched off, the counterpart of the move to the centre
    // above.
    _flashEffectObj->SetLocalPosition({0, 5000, 0});
  }
  // Without a screenshot card nothing would bring the hidden groups back.
  if (g_panels->OpenScreenshotCard(isPlaying)) SetVisibleItemButtons(false);
}

// --- return to play

void PlaySceneUIController::SetGameUIState() {
  // Cleared before the routines start: the last step of LevelUpCancelButtonOn reads it to decide
  // whether the result screen may be hidden, and OpenNoMoreMoves answers without opening while it
  // is set.
  _isResultUI = false;
  if (engine::SceneObject* bar = _itemBar.Anchor()) {
    const engine::Vec3 at = bar->LocalPosition();
    Move(bar, {0, at.y, at.z}, kMainSlideSeconds, false);
  }
  if (_helpUIAnchor != nullptr) _helpUIAnchor->SetActive(true);
  PlayHelpUIAction(0);
  if (_resultUIAnchor != nullptr) {
    const engine::Vec3 at = _resultUIAnchor->LocalPosition();
    // The result screen stays active while it slides up; LevelUpCancelButtonOn switches it off
    // later.
    Move(_resultUIAnchor, {at.x, kResultHiddenY, at.z}, kMainSlideSeconds, true);
  }
  // Both routines run side by side, so the opening panels may come up just as the half-second
  // slide finishes.
  StartRoutine(LevelUpCancelButtonOn());
  StartRoutine(DelayPopupOn());
}

engine::Routine PlaySceneUIController::LevelUpCancelButtonOn() {
  constexpr float kSlideSeconds = 0.5f;
  // Eases from one value to another over e seconds. The factor 2 turns the half second into 0 to 1
  // and must change with kSlideSeconds. At e = 0.25 the score is halfway, at -750 between -1500
  // and 0.
  const auto f = [](float from, float to, float e) {
    return from + (to - from) * engine::Evaluate(engine::Ease::InOutQuad, std::min(2 * e, 1.0f));
  };
  // This routine writes the positions itself in each frame, so tweens left over on these objects
  // must stop or they would pull against it.
  for (engine::SceneObject* group : {_scoreUIAnchor, _tabs[0], _tabs[1], _tabs[2], _bottomUIAnchor, _rateUIAnchor}) {
    if (group != nullptr) engine::Engine::Get().Tweens().KillTweensOf(*group);
  }
  // From here on a resize treats the bottom bar as one at rest again, no longer as away under the
  // result screen.
  _bottomBarPlace = BarPlace::Rest;
  float e = 0;
  while (e < kSlideSeconds) {
    SetLayout(_scoreUIAnchor, {f(-kResultSlideDistance, 0, e), 0});
    for (int i = 0; i < 3; ++i) SetLayout(_tabs[i], {f(kResultSlideDistance, kTabX, e), kTabY[i]});
    // The rest height is read anew in each pass, so a screen that changes shape during the slide
    // still gets the right end point.
    SetLayout(_bottomUIAnchor, {0, f(-kResultSlideDistance, BottomRestY(), e)});
    SetLayout(_rateUIAnchor, {0, f(190, kRateHiddenY, e)});
    co_await engine::NextFrame{};
    // The loop ends once the time is used up, without drawing that last step, so the exact end
    // positions are set after it.
    e += engine::Engine::Get().GetTime().DeltaTime();
  }
  // Switched off only after it has slid down, so it does not vanish in mid-slide.
  if (_rateUIAnchor != nullptr) _rateUIAnchor->SetActive(false);
  SetLayout(_scoreUIAnchor, {0, 0});
  for (int i = 0; i < 3; ++i) SetLayout(_tabs[i], {kTabX, kTabY[i]});
  SetLayout(_bottomUIAnchor, {0, BottomRestY()});
  // By now the result screen has finished its half-second slide, so its parts can be reset for the
  // next game end.
  co_await engine::WaitForSeconds(1.0f);
  _itemBar.SetCancelButtonVisible(true);
  if (_resultRestartButton != nullptr) SetLayout(&_resultRestartButton->Owner(), kResultRestartParked);
  if (_resultScoreText != nullptr) _resultScoreText->SetText("0");
  // A new game may have ended during the wait and brought the result screen back; the flag then
  // keeps it on.
  if (_resultUIAnchor != nullptr && !_isResultUI) _resultUIAnchor->SetActive(false);
}

}  // namespace glyphora
