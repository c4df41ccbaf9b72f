#pragma once

#include <vector>

#include "engine/scene/System.h"

namespace engine {

class Animator;
class CameraShaker;
class ComponentRegistry;
class Engine;

// Drives the enabled animators and camera shakers, and loads animator controllers by name for
// the engine's assets (game/content/animators/<name>.json).
//   engine.AddSystem<AnimationSystem>(engine);
// Each frame's animation step advances every animator, which fires its clip events; after the
// late updates each shaker puts its offset on its transform for the frame to be drawn with,
// and takes it off again when the next frame begins, so that code moving the object during a
// frame never sees the shake.
class AnimationSystem : public System {
 public:
  explicit AnimationSystem(Engine& engine);

  // Animators and shakers sign on while enabled. Signing off during a step is safe; one that
  // signs on during a step is first stepped in the next.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(CameraShaker& shaker);
  void Remove(CameraShaker& shaker);

  int AnimatorCount() const;

  void BeginFrame() override;
  void AnimationStep(float dt) override;
  void AfterLateUpdate() override;

 private:
  template <class T>
  static void Erase(std::vector<T*>& list, T& item, bool stepping, bool& holes);
  template <class T>
  static void Compact(std::vector<T*>& list, bool& holes);

  std::vector<Animator*> animators_;
  std::vector<CameraShaker*> shakers_;
  bool stepping_ = false;
  bool holes_ = false;  // entries signed off during a step, left as null until it ends
};

// Registers Animator, CameraShaker, StateTransform and PoseRig under those names.
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
