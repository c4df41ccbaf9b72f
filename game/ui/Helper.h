#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/scene/Routine.h"

namespace engine {
class Transform;
}

namespace game {

// Small utilities the whole game shares. The wait cache lives for the whole run: it only grows,
// by one entry per distinct duration, a handful in this game.
class Helper {
 public:
  Helper() = delete;

  // The one wait object of that many seconds: the first request makes it, every later request
  // with the same value gets the same object, so routines waiting a fixed time allocate
  // nothing.
  static const engine::WaitForSeconds& GetWait(float time);

  // Destroys the scene object of each child of node.
  static void DeleteChildren(engine::Transform& node);

 private:
  // Keyed by the float's bits: every value, NaN included, has exactly one entry.
  static inline std::unordered_map<std::uint32_t, engine::WaitForSeconds> WaitDictionary;
};

}  // namespace game
