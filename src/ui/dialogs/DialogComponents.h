#pragma once

namespace engine {
class ComponentRegistry;
}

namespace glyphora {

// Registers the dialog components by their layout names: PopupUIController,
// LoadingUIController, PauseUIController, AndroidBackButtonManager.
void RegisterDialogComponents(engine::ComponentRegistry& registry);

}  // namespace glyphora
