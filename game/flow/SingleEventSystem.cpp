/*
 * Sets up a persistent object with its own UI event system, then removes rivals after scene loads.
 * Init creates the object, and enabling it subscribes HandleSceneLoaded, which gathers the event
 * systems of the persistent and active scenes and destroys the objects of those outside the
 * persistent one.
 */
#include "game/flow/SingleEventSystem.h"

#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"

namespace game {

void SingleEventSystem::Init(engine::Engine& engine) {
  // The handle is static and can outlive an engine, so an instance counts only if it belongs to
  // this one.
  if (SingleEventSystem* existing = instance.Get(); existing && &existing->GetEngine() == &engine) return;
  engine::Object& object = engine.PersistentScene().CreateObject("SingleEventSystem");
  // Both components come alive together once the object is switched on in the persistent scene.
  object.SetActive(false);
  instance = engine::HandleTo(&object.AddComponent<SingleEventSystem>());
  object.AddComponent<engine::EventSystem>();
  object.SetActive(true);
}

void SingleEventSystem::HandleSceneLoaded(engine::Scene& scene) {
  engine::Engine& engine = scene.GetEngine();
  std::vector<engine::EventSystem*> eventSystems;
  engine.PersistentScene().FindComponents(eventSystems);
  if (engine::Scene* active = engine.ActiveScene()) active->FindComponents(eventSystems);
  // A lone event system stays, even one a level brought.
  if (eventSystems.size() < 2) return;
  for (engine::EventSystem* eventSystem : eventSystems)
    if (!IsInPersistentScene(*eventSystem)) eventSystem->GetObject().Destroy();
}

bool SingleEventSystem::IsInPersistentScene(const engine::EventSystem& eventSystem) {
  return eventSystem.GetObject().GetScene().Name() == engine::Engine::kPersistentSceneName;
}

void SingleEventSystem::OnEnabled() { WhileEnabled(GetEngine().SceneLoaded.Subscribe(&SingleEventSystem::HandleSceneLoaded)); }

}  // namespace game
