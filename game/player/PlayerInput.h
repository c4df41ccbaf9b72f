#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace game {

// The keyboard as the hero's second input, read from the engine's input of this frame.
class PlayerInput {
 public:
  PlayerInput() = delete;

  // (raw "Horizontal", 0, raw "Vertical"): each component -1, 0 or 1, unsmoothed.
  static engine::Vec3 Direction(const engine::Input& input);
  // The left Shift key is held: the hero crouches.
  static bool IsCrouchingButtonPressed(const engine::Input& input);
};

}  // namespace game
