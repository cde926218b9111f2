/*
 * Moves the main interface and the board aside for an open panel and sets the looks of the three
 * HUD tabs. Nothing is remembered between calls: the HUD objects are looked up again each time,
 * and one that is not found is skipped. The slide, the board mode and the tab looks are separate
 * calls, so a panel that opens or closes has to make each of them itself.
 */
#include "ui/ages/AgeSelectSlide.h"

#include <string>

#include "board/PlayBoardController.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TweenScheduler.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/hud/PlaySceneUIController.h"

namespace glyphora {
namespace {

constexpr const char* kMainUIPath = "HudCanvas/PlaySceneUI/MainUIAnchor";
constexpr const char* kTabNames[3] = {"AgeButton", "SpecialAgeButton", "MoreGamesButton"};
// The divider drawn under each tab while it is the active one.
constexpr const char* kDividerNames[3] = {"If_Age_Active", "If_SpecialAge_Active", "If_Moregames_Active"};

engine::SceneObject* MainUIAnchor() { return engine::Engine::Get().Find(kMainUIPath); }

}  // namespace

void AgeSelectSlide::SetMainUIAside(bool isAside) {
  engine::SceneObject* anchor = MainUIAnchor();
  if (anchor == nullptr) return;
  engine::Engine& engine = engine::Engine::Get();
  // A slide still running from the last open or close is dropped first, so that two tweens do not
  // pull the anchor towards different ends.
  engine.Tweens().KillTweensOf(*anchor);
  // The target is a fixed position, x -406 aside and 0 back, so a slide reversed halfway still
  // ends in the right place.
  engine.Tweens().MoveLocal(*anchor, {isAside ? kMainUIAsideX : 0.0f, 0, 0}, kSlideSeconds, engine::Ease::InOutQuad);
  if (engine::SceneObject* cover = anchor->Find("CoverButton")) cover->SetActive(isAside);
}

void AgeSelectSlide::SetBoardAside(bool isAside) {
  if (PlayBoardController* board = PlayBoardController::GetSharedInstance()) board->SetOnOffAgeSelectMode(isAside);
  // The direction pad stays where it is, laid out around the board at rest: over the board slid
  // aside it would lie on its tiles. It is not drawn until the board is back.
  HudPanelRouter::Get().SetControllerImagesVisible(!isAside);
}

void AgeSelectSlide::ShowTabLooks(int activeTab) {
  engine::SceneObject* anchor = MainUIAnchor();
  engine::SceneObject* top = anchor != nullptr ? anchor->Find("TopUIAnchor") : nullptr;
  if (top == nullptr) return;
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* tab = top->Find(kTabNames[i]);
    if (tab == nullptr) continue;
    const std::string name = kTabNames[i];
    // The looks are children named after their tab, such as "AgeButtonOn" and "AgeButtonOff". With
    // kNoTab (-1) no index matches, so the three tabs show their Off look.
    if (engine::SceneObject* on = tab->Find(name + "On")) on->SetActive(i == activeTab);
    if (engine::SceneObject* off = tab->Find(name + "Off")) off->SetActive(i != activeTab);
  }
  engine::SceneObject* dividers = top->Find("DivideLine");
  if (dividers == nullptr) return;
  for (int i = 0; i < 3; ++i) {
    if (engine::SceneObject* divider = dividers->Find(kDividerNames[i])) divider->SetActive(i == activeTab);
  }
}

void AgeSelectSlide::RefreshAgeTabMarkers() {
  if (PlaySceneUIController* hud = PlaySceneUIController::GetSharedInstance()) hud->SetAgeUnlockNoti();
}

void AgeSelectSlide::RefreshSpecialTabMarkers() {
  if (PlaySceneUIController* hud = PlaySceneUIController::GetSharedInstance()) hud->SetSpecialAgeUnlockNoti();
}

engine::SceneObject* AgeSelectSlide::CoverButton() {
  engine::SceneObject* anchor = MainUIAnchor();
  return anchor != nullptr ? anchor->Find("CoverButton") : nullptr;
}

}  // namespace glyphora
