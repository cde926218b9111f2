#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
class SceneObject;
}  // namespace engine

namespace glyphora {

// Registers the session's component types under their layout names.
void RegisterSessionComponents(engine::ComponentRegistry& registry);

// Builds the board part of the play scene from its template "Prefabs/Scene/Board" under the
// scene root: the session (PlaySceneManager) with the background, the board, the effect
// manager and the swipe surface. Registers the board's and the session's component types first
// when the engine does not know them yet. Null (logged) when the template is missing.
engine::SceneObject* BuildPlayScene(engine::Engine& engine);

}  // namespace glyphora
