#pragma once

namespace engine {

class ComponentRegistry;
class Engine;

// Registers Animator and CameraShaker for content files.
void RegisterAnimComponents(ComponentRegistry& registry);

// Everything animation needs on an engine: the components, the loader of animator
// controllers (game/content/animators/<name>.json) and the animation system.
void InstallAnimation(Engine& engine);

}  // namespace engine
