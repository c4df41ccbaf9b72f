#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class EventSystem;
class Scene;
}  // namespace engine

namespace game {

// Keeps one UI event system across scene loads: the one in the persistent scene. A level that
// brings its own (so that it also runs on its own) loses it as it loads.
class SingleEventSystem : public engine::Component {
 public:
  static inline engine::Handle<SingleEventSystem> instance;

  // Once per run, before its first scene loads: the persistent object carrying this component
  // and the event system that every scene shares.
  static void Init(engine::Engine& engine);
  static void HandleSceneLoaded(engine::Scene& scene);
  // Whether the event system's object lives in the engine's persistent scene, told by the name
  // of its scene.
  static bool IsInPersistentScene(const engine::EventSystem& eventSystem);

  void OnEnabled() override;
};

}  // namespace game
