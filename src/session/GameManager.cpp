#include "session/GameManager.h"

#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "services/AudioManager.h"
#include "services/KorveltaUtility.h"
#include "services/LocalizationManager.h"

namespace glyphora {
namespace {

// Music in index order: the eight ages loop, the balloon tune (index 8) plays once.
constexpr const char* kAgeMusic[] = {"Sounds/BGM/stone",      "Sounds/BGM/classic", "Sounds/BGM/medieval",
                                     "Sounds/BGM/industrial", "Sounds/BGM/global",  "Sounds/BGM/space",
                                     "Sounds/BGM/egypt",      "Sounds/BGM/china"};
constexpr const char* kBalloonMusic = "Sounds/BGM/balloon";

}  // namespace

GameManager* GameManager::_sharedInstance = nullptr;

GameManager& GameManager::GetSharedInstance() {
  if (_sharedInstance == nullptr) {
    engine::Engine& engine = engine::Engine::Get();
    engine::SceneObject& object = engine.CreateObject("GameManager");
    engine.DontDestroyOnLoad(object);
    object.AddComponent<GameManager>();  // its OnCreated runs the set-up
  }
  return *_sharedInstance;
}

void GameManager::OnCreated() {
  if (_sharedInstance != nullptr && _sharedInstance != this) {
    engine::Engine::Get().Destroy(Owner());
    return;
  }
  _sharedInstance = this;
  engine::Engine& engine = engine::Engine::Get();
  KorveltaUtility::SetLocale(engine.Device().language);
  LocalizationManager::GetSharedInstance().LoadStartupScript();
  if (GameDataManager::GetSharedInstance() == nullptr) {
    _dataManager = std::make_unique<GameDataManager>(engine.Preferences());
    GameDataManager::SetSharedInstance(_dataManager.get());
    _dataManager->LoadData();
  }
  RegisterSounds();
}

GameDataManager& GameManager::Data() { return *GameDataManager::GetSharedInstance(); }

void GameManager::RegisterSounds() {
  AudioManager& audio = AudioManager::GetSharedInstance();
  for (const char* track : kAgeMusic) audio.AddBgmAudioClip(track, true);
  audio.AddBgmAudioClip(kBalloonMusic, false);
  audio.Add2DAudioClip("Sounds/SFX/score_up", "ScoreUp", 1.0f, true);
}

void GameManager::OnDestroyed() {
  if (_sharedInstance != this) return;
  if (GameDataManager::GetSharedInstance() == _dataManager.get()) GameDataManager::SetSharedInstance(nullptr);
  _sharedInstance = nullptr;
}

}  // namespace glyphora
