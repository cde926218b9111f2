/*
 * Instantiates the board's effect templates and hands the new object to the caller, or returns
 * null after a logged warning when a template cannot be made. The blackhole and the pyramid go
 * through MakeEffect and become children of the building they decorate, so their positions are
 * relative to it. The firework has no parent and gets a component that removes it later.
 */
#include "board/EffectManager.h"

#include <vector>

#include "board/BuildingController.h"
#include "board/FireworkController.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/ParticleEffect.h"
#include "platform/Log.h"

namespace glyphora {
namespace {

// Caps how many of the pyramid's particle effects are started here; further ones are left as the
// template set them.
constexpr int kPyramidParticleCount = 2;

// An effect object from its template under `parent`, named and placed; null when missing.
engine::SceneObject* MakeEffect(const char* templatePath, engine::SceneObject* parent, const char* name, engine::Vec3 position) {
  engine::SceneObject* effect = engine::Engine::Get().Instantiate(templatePath, parent);
  if (effect == nullptr) {
    platform::LogWarning(std::string("EffectManager: the effect \"") + templatePath + "\" could not be made");
    return nullptr;
  }
  // A null name keeps the one the object was created with.
  if (name != nullptr) effect->SetName(name);
  effect->SetLocalScale(1.0f);
  effect->SetLocalPosition(position);
  return effect;
}

}  // namespace

EffectManager* EffectManager::_sharedInstance = nullptr;

EffectManager* EffectManager::GetSharedInstance() { return _sharedInstance; }

void EffectManager::OnCreated() { _sharedInstance = this; }

void EffectManager::OnDestroyed() {
  // If a newer manager has already taken over the shared pointer, the end of an older one must not
  // clear it.
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

engine::SceneObject* EffectManager::PlayFireWork() {
  engine::SceneObject* effect = engine::Engine::Get().Instantiate(kFireworksTemplate, nullptr);
  if (effect == nullptr) {
    platform::LogWarning(std::string("EffectManager: the effect \"") + kFireworksTemplate + "\" could not be made");
    return nullptr;
  }
  // The firework template is expected to carry its own remover; one is added when it does not.
  if (effect->GetComponent<FireworkController>() == nullptr) effect->AddComponent<FireworkController>();
  return effect;
}

engine::SceneObject* EffectManager::PlayBlackhole(BuildingController& building) {
  engine::SceneObject* effect = MakeEffect(kBlackholeTemplate, &building.Owner(), "Blackhole", {0, 0.638f, 0});
  if (effect == nullptr) return nullptr;
  if (auto* particles = effect->GetComponentInChildren<engine::ParticleEffect>()) particles->Play();
  return effect;
}

engine::SceneObject* EffectManager::PlayPyramid(BuildingController& building) {
  engine::SceneObject* effect = MakeEffect(kPyramidTemplate, &building.Owner(), "Pyramid", {0, -0.3f, 0});
  if (effect == nullptr) return nullptr;
  std::vector<engine::ParticleEffect*> particles;
  effect->GetComponentsInChildren(particles);
  // Both bounds are needed: a template with a single particle effect plays just that one.
  for (std::size_t i = 0; i < particles.size() && i < kPyramidParticleCount; ++i) particles[i]->Play();
  return effect;
}

}  // namespace glyphora
