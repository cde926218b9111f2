#pragma once
#include <memory>

#include "engine/Component.h"

namespace glyphora {

class GameDataManager;

// The application-lifetime manager. On first use it builds the surviving scene object
// "GameManager"; its one-time set-up chooses and loads the interface language, loads the player
// record and registers the music tracks and the score sound. It owns the GameDataManager.
class GameManager final : public engine::Component {
 public:
  static GameManager& GetSharedInstance();
  static bool HasSharedInstance() { return _sharedInstance != nullptr; }

  // The registered record manager: its own, unless one was registered before it came.
  GameDataManager& Data();

  void OnCreated() override;
  void OnDestroyed() override;
  // The manager is made only through GetSharedInstance; a copied object gets a fresh one.
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GameManager>(); }

 private:
  static void RegisterSounds();

  static GameManager* _sharedInstance;
  std::unique_ptr<GameDataManager> _dataManager;
};

}  // namespace glyphora
