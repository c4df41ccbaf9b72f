#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/Handle.h"
#include "engine/scene/Routine.h"

namespace engine {
class Camera;
class Engine;
class Transform;
}  // namespace engine

namespace game {

// Small utilities the whole game shares. The wait cache lives for the whole run: it only grows,
// by one entry per distinct duration, a handful in this game.
class Helper {
 public:
  Helper() = delete;

  // The main camera, kept until it is destroyed (a scene change) and then looked up again.
  static engine::Camera* Camera(engine::Engine& engine);

  // The one wait object of that many seconds: the first request makes it, every later request
  // with the same value gets the same object, so routines waiting a fixed time allocate
  // nothing.
  static const engine::WaitForSeconds& GetWait(float time);

  // Destroys the scene object of each child of node.
  static void DeleteChildren(engine::Transform& node);

 private:
  static inline engine::Handle<engine::Camera> _camera;
  // Keyed by the float's bits: every value, NaN included, has exactly one entry.
  static inline std::unordered_map<std::uint32_t, engine::WaitForSeconds> WaitDictionary;
};

}  // namespace game
