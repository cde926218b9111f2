#pragma once

namespace engine {
class SceneObject;
}

namespace glyphora {

// The HUD's side of an age panel being open: the main interface and the board slide aside to
// make room for the panel, the cover button catches presses on the uncovered board, and the tab
// of the open panel shows its active look. The HUD objects are found by path each time, so the
// panels work (and are tested) without a HUD in the scene.
class AgeSelectSlide {
 public:
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kMainUIAsideX = -406;
  // Tab indices of the HUD's three tabs; kNoTab shows every tab idle.
  static constexpr int kAgeTab = 0;
  static constexpr int kSpecialAgeTab = 1;
  static constexpr int kMoreGamesTab = 2;
  static constexpr int kNoTab = -1;

  // Moves the HUD's main anchor aside (or back) and shows (or hides) its cover button.
  static void SetMainUIAside(bool isAside);
  // The board slides aside with the main interface; the direction pad is not drawn meanwhile.
  static void SetBoardAside(bool isAside);
  // The active look and the divider on tab `activeTab`, the idle look on the others.
  static void ShowTabLooks(int activeTab);
  // The HUD's markers on the regular tab (hidden) and on the special tab (the new-age marker and
  // glow, shown while the stored new-age flag is set) are refreshed.
  static void RefreshAgeTabMarkers();
  static void RefreshSpecialTabMarkers();
  // The HUD's cover button, null without a HUD.
  static engine::SceneObject* CoverButton();
};

}  // namespace glyphora
