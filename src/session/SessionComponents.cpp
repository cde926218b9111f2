/*
 * Makes the session's component types known to the engine and builds the board part of the play
 * scene, registering types before the template that needs them is instantiated.
 */
#include "session/SessionComponents.h"

#include "board/BoardComponents.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "platform/Log.h"
#include "session/PlaySceneManager.h"
#include "session/SocialSdkMgr.h"

namespace glyphora {

void RegisterSessionComponents(engine::ComponentRegistry& registry) {
  registry.Register<PlaySceneManager>("PlaySceneManager");
  registry.Register<SocialSdkMgr>("SocialSdkMgr");
}

engine::SceneObject* BuildPlayScene(engine::Engine& engine) {
  engine::ComponentRegistry& registry = engine.Registry();
  // One name stands for its whole group: once it is known, none of the group's other types are
  // registered here.
  if (!registry.Knows("PlayBoardController")) RegisterBoardComponents(registry);
  if (!registry.Knows("PlaySceneManager")) RegisterSessionComponents(registry);
  engine::SceneObject* scene = engine.Instantiate("Prefabs/Scene/Board", nullptr);
  if (scene == nullptr) platform::LogError("BuildPlayScene: the template \"Prefabs/Scene/Board\" could not be built");
  return scene;
}

}  // namespace glyphora
