/*
 * Fills the registry it is given with the engine's component classes, so that layout files can ask
 * for them by name.
 */
#include "engine/BuiltinComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/components/AudioSource.h"
#include "engine/components/BoxCollider2D.h"
#include "engine/components/Button.h"
#include "engine/components/Canvas.h"
#include "engine/components/ClipPlayer.h"
#include "engine/components/Image.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/PointerHandler.h"
#include "engine/components/ScrollView.h"
#include "engine/components/SkeletonAnimation.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/components/Text.h"

namespace engine {

// The strings are what layouts contain, so renaming a class must leave its string alone. Each type
// needs a default constructor, which the registered factory calls. Registering a name again
// replaces its factory, so a later registration under one of these names wins.
void RegisterBuiltinComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<PointerHandler>("PointerHandler");
  registry.Register<ScrollView>("ScrollView");
  registry.Register<ParticleEffect>("ParticleEffect");
  registry.Register<ClipPlayer>("ClipPlayer");
  registry.Register<SkeletonAnimation>("SkeletonAnimation");
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace engine
