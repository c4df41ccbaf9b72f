#pragma once

namespace engine {

class Scene;

// A part of the engine that the frame loop drives: physics, navigation, animation, audio,
// rendering. Every hook is optional.
class System {
 public:
  virtual ~System() = default;

  // Step 1, after input is read.
  virtual void BeginFrame() {}
  // Step 3, once per physics step, after the fixed updates and the physics tick stream:
  // advance the world by dt, then deliver that step's contacts and triggers.
  virtual void PhysicsStep(float /*dt*/) {}
  // Step 6: advance animators and fire their events.
  virtual void AnimationStep(float /*dt*/) {}
  // Step 7, after the late updates: work that follows everything the frame moved.
  virtual void AfterLateUpdate() {}
  // Step 8.
  virtual void Render() {}
  // A new scene's objects exist, are injected, and are not yet alive.
  virtual void SceneBuilt(Scene&) {}
  // The new scene's objects are created and enabled; nothing has started yet.
  virtual void SceneLoaded(Scene&) {}
  // The old scene is about to be disabled and destroyed.
  virtual void SceneUnloading(Scene&) {}
};

}  // namespace engine
