#pragma once

namespace glyphora {

class PlaySceneHud;

// The HUD's calls into the play session: a new game, the magic wand's choice mode and the swipe
// lock. The session implements it and registers itself with
// PlaySceneUIController::SetSessionLink when its scene object is created.
class PlaySessionLink {
 public:
  virtual ~PlaySessionLink() = default;

  virtual void RegenerateGame() = 0;
  virtual void SetOnOffEvolveMode(bool isEvolveMode) = 0;
  virtual void SetOnOffInput(bool enabled) = 0;
  // The HUD object is going away; the session stops calling it.
  virtual void ReleaseHud(PlaySceneHud& hud) = 0;
};

}  // namespace glyphora
