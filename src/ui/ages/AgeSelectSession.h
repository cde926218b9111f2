#pragma once

namespace engine {
class Lifetime;
}

namespace glyphora {

class PlaySceneHud;

// What the age panels and the building collection ask of the play session: a new game in a
// chosen age, the counter of collection rewards waiting, the magic wand's choice mode and the
// HUD the session talks to. The play session implements it and registers itself when its scene
// object is created; the registration ends by itself when the session's object goes.
class AgeSelectSession {
 public:
  virtual ~AgeSelectSession() = default;

  // Stores the age as the one played, saves the record locally, rebuilds or regenerates the
  // board for the age's size and starts a new game.
  virtual void StartAge(int ageIndex) = 0;
  // Reached buildings of the age whose reward is still to be taken.
  virtual int GetNewBuildingCount(int ageIndex) = 0;
  virtual void SetNewBuildingCount(int count) = 0;
  virtual void SetOnOffEvolveMode(bool isEvolveMode) = 0;
  virtual PlaySceneHud& SessionHud() = 0;

  // The session of the running scene; `owner` is the object whose life bounds the registration.
  static void Register(const engine::Lifetime& owner, AgeSelectSession& session);
  // The registered session while its owner lives, else null.
  static AgeSelectSession* Current();
};

}  // namespace glyphora
