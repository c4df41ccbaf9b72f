#pragma once

namespace engine {

class Scene;

// A part of the engine that the frame loop drives: physics, navigation, animation, audio,
// rendering. Every hook is optional.
class System {
 public:
  virtual ~System() = default;

  // Step 1, after input is read. Also in paused frames.
  virtual void BeginFrame() {}
  // Step 3, once per physics step, after the fixed updates and the physics tick stream:
  // advance the world by dt, then deliver that step's contacts and triggers.
  virtual void PhysicsStep(float /*dt*/) {}
  // Step 6: advance animators and fire their events.
  virtual void AnimationStep(float /*dt*/) {}
  // Step 7, after the late updates: work that follows everything the frame moved. Also in
  // paused frames, where the frame's game time is 0 (Time::RealDeltaTime is its length).
  virtual void AfterLateUpdate() {}
  // Step 8. Also in paused frames.
  virtual void Render() {}
  // The game as a whole has just paused or resumed (Engine::SetPaused); the frames change from
  // the next one on.
  virtual void GamePaused(bool /*paused*/) {}
  // A new scene's objects exist, are injected, and are not yet alive.
  virtual void SceneBuilt(Scene&) {}
  // The new scene's objects are created and enabled; nothing has started yet.
  virtual void SceneLoaded(Scene&) {}
  // The old scene is about to be disabled and destroyed.
  virtual void SceneUnloading(Scene&) {}
};

}  // namespace engine
