#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "session/PlaySceneHud.h"
#include "ui/hud/ItemBar.h"
#include "ui/dialogs/StartPanelQueue.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace glyphora {

class GameDataManager;
class HudPanels;
class HudServices;
class PlayBoardController;
class PlaySessionLink;
class TextLocalizationController;

// The heads-up display of the play scene: score and best score, the age tabs, the item bar, the
// bottom bar with the collection, restart, settings and capture buttons, the result screen and
// the rating prompt, and the slides between play, no-more-moves and result. The play session
// reaches it as its PlaySceneHud. One per scene (class-wide instance).
// Sources: PlaySceneUIController.cpp (bars, buttons, start), PlaySceneUIControllerItems.cpp
// (item presses) and PlaySceneUIControllerResult.cpp (result screen, rating prompt).
class PlaySceneUIController final : public engine::ComponentOf<PlaySceneUIController>, public PlaySceneHud {
 public:
  static constexpr float kTallScreenRatio = 0.47f;
  static constexpr float kSlideOutDistance = 700;
  static constexpr float kResultSlideDistance = 1500;
  static constexpr float kResultHiddenY = 600;
  static constexpr engine::Vec2 kResultRestartParked{1200, 310};
  static constexpr engine::Vec2 kShareGroupPosition{250, 300};
  static constexpr float kRateHiddenY = -340;
  static constexpr float kRateShownY = 145;
  static constexpr float kTabX = -46;
  static constexpr float kHelpNoteSeconds = 3.0f;

  PlaySceneUIController() = default;
  PlaySceneUIController(const PlaySceneUIController& other);
  ~PlaySceneUIController() override;

  static PlaySceneUIController* GetSharedInstance() { return _sharedInstance; }
  // The session, the outside services and the panels; null restores the do-nothing default.
  static void SetSessionLink(PlaySessionLink* link);
  static void ClearSessionLink(const PlaySessionLink* link);
  static void SetServices(HudServices* services);
  static void SetPanels(HudPanels* panels);
  static PlaySessionLink* CurrentSession();
  static HudServices& CurrentServices();
  static HudPanels& CurrentPanels();

  // --- PlaySceneHud
  void SetScore(int score) override;
  void SetBestScore(int bestScore) override;
  void SetItemButtonInteractable(ItemType itemType, bool interactable) override;
  void SetItemTextColor() override;
  void SetItemCount(ItemType itemType, int count) override;
  void SetBuildingInfoButton(int currentCount, int maxCount, int newCount) override;
  void SetOnOffItemButtonLevelUpState(bool isOn) override;
  void StartRewardFX(engine::SceneObject& building) override;
  void SetControllerVisible(bool isVisible) override;
  bool OpenNoMoreMoves(bool alreadyAligned) override;
  bool OfferStartingGift(int level, std::function<void()> onYes) override;

  // --- bars and states
  void ChangeItemButtonColor(int ageIndex) { _itemBar.ChangeItemButtonColor(ageIndex); }
  void PlayHelpUIAction(int index) { _itemBar.PlayHelpUIAction(index); }
  void SetOnOffMainUI(bool isOn);
  // Brings only the top bar back (the game ended from the no-more-moves screen).
  void SetOnOffTopUI(bool isOn);
  void SetGameUIState();
  void SetVisibleItemButtons(bool isOn);
  void SetAgeUnlockNoti();
  void SetSpecialAgeUnlockNoti();
  bool IsTallScreen() const { return _isTallScreen; }
  const ItemBar& GetItemBar() const { return _itemBar; }

  // --- result screen and rating prompt
  void SetResultUIState();
  bool IsResultUI() const { return _isResultUI; }
  engine::SceneObject* GetResultAnchor() const { return _resultUIAnchor; }
  engine::SceneObject* GetRateUIAnchor() const { return _rateUIAnchor; }

  void OnCreated() override;
  void OnStarted() override;
  // A resized window places the bars by its new shape's rule, at rest or slid out.
  void OnUpdate(float deltaTime) override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void FindResultParts();
  void BindButtons();
  void BindResultButtons();
  void PickShareButtons();
  void PlaceAtRest();
  // Whether the screen of now is tall, and how far its edges lie beyond the canvas's.
  void MeasureScreen();
  // On a tall screen the offsets count from the screen's edges, which lie `_tallMargin` canvas
  // units beyond the letter-boxed canvas's.
  float TopRestY() const { return _isTallScreen ? _tallMargin - 58.0f : 0.0f; }
  float BottomRestY() const { return _isTallScreen ? -_tallMargin - 38.0f : -96.0f; }
  // How far the top and bottom bars slide out while the no-more-moves screen is up.
  static float SlideOutY();

  void OnRankingButton();
  void OnAgeButton();
  void OnSpecialAgeButton();
  void OnMoreGamesButton();
  void OnBuildingInfoButton();
  void OnRestartButton();
  void OnRestartYes();
  void OnSettingButton();
  void OnCaptureButton();
  void OnItemButton(int index);
  void OnUndo();
  void OnMagicWand();
  void OnCleaner();
  void OnAlign();
  void OnLevelUpCancel();
  void OnResultRestart();
  void OnResultShare();
  void OnRateButton();
  void OnStartingGiftYes();

  engine::Routine DelayPopupOn();
  // The tutorial and the daily bonus open through the start-of-game queue, in their turn.
  void OpenInTurn(StartPanelQueue::Panel panel, std::function<bool()> isShowing, std::function<void()> open);
  void OpenTutorialInTurn();
  void OpenDailyBonusInTurn();
  engine::Routine LevelUpCancelButtonOn();
  // Brings the normal help line back after a note, unless something else has shown since.
  engine::Routine RestoreHelpLine(int note);
  engine::Routine SetOnFlashUIAction(bool isPlaying);
  engine::Routine ResultScoreUpCoroutine();
  engine::Routine SetOnRateUI();
  engine::Routine DelayBgmVolumeUp();
  bool ShouldAskForRating() const;

  GameDataManager* Data() const;
  PlayBoardController* Board() const;
  int ControlType() const;
  static void PlaySound(const std::string& path);
  static void Move(engine::SceneObject* target, engine::Vec3 to, float seconds, bool outBack);
  static void MoveLayout(engine::SceneObject* target, engine::Vec2 to, float seconds);
  static void SetLayout(engine::SceneObject* target, engine::Vec2 at);

  static PlaySceneUIController* _sharedInstance;

  engine::SceneObject* _mainUIAnchor = nullptr;
  engine::SceneObject* _topUIAnchor = nullptr;
  engine::SceneObject* _scoreUIAnchor = nullptr;
  engine::Button* _scoreButton = nullptr;
  engine::Text* _scoreText = nullptr;
  engine::Text* _bestScoreText = nullptr;
  engine::SceneObject* _tabs[3] = {nullptr, nullptr, nullptr};
  engine::SceneObject* _tabOn[3] = {nullptr, nullptr, nullptr};
  engine::SceneObject* _tabOff[3] = {nullptr, nullptr, nullptr};
  engine::SceneObject* _updateNotiObj = nullptr;
  engine::SceneObject* _notiImage = nullptr;
  engine::SceneObject* _specialUpdateNotiObj = nullptr;
  engine::SceneObject* _specialUpdateNotiAnimation = nullptr;
  engine::SceneObject* _specialNotiImage = nullptr;
  ItemBar _itemBar;
  engine::SceneObject* _helpUIAnchor = nullptr;
  engine::SceneObject* _bottomUIAnchor = nullptr;
  engine::Button* _buildingInfoButton = nullptr;
  TextLocalizationController* _buildingInfoAgeNameText = nullptr;
  engine::Text* _ownedBuildingCountText = nullptr;
  engine::Text* _ageBuildingCountText = nullptr;
  engine::Image* _buildingProgressImage = nullptr;
  engine::SceneObject* _newBuildingNotiImage = nullptr;
  engine::Button* _restartButton = nullptr;
  engine::Button* _settingButton = nullptr;
  engine::Button* _shareButton = nullptr;
  engine::SceneObject* _coverButton = nullptr;
  engine::SceneObject* _flashEffectObj = nullptr;
  engine::SceneObject* _balloon = nullptr;
  engine::SceneObject* _resultUIAnchor = nullptr;
  engine::Text* _resultScoreText = nullptr;
  engine::Text* _resultBestScoreText = nullptr;
  engine::Button* _resultRestartButton = nullptr;
  engine::SceneObject* _resultShareUI = nullptr;
  engine::Button* _resultInstaButton = nullptr;
  engine::Button* _resultShareButton = nullptr;
  engine::Vec3 _resultShareScale{1, 1, 1};
  engine::SceneObject* _rateUIAnchor = nullptr;
  engine::Button* _rateButton = nullptr;
  std::function<void()> _startingGiftYes;
  bool _isResultUI = false;
  bool _isWandChoice = false;
  bool _isRateHiddenByCard = false;
  int _helpNotes = 0;  // notes shown on the help line, so an older one's timer leaves a newer alone
  bool _isTallScreen = false;
  float _tallMargin = 0;
  engine::Vec2 _measuredScreen;
  // Where a bar belongs, there or on its way: at rest, slid out beyond the screen's edge for the
  // no-more-moves screen, or (the bottom bar) away under the result screen.
  enum class BarPlace { Rest, SlidOut, Result };
  BarPlace _topBarPlace = BarPlace::Rest;
  BarPlace _bottomBarPlace = BarPlace::Rest;
};

}  // namespace glyphora
