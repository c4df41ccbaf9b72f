/*
 * Maps the keyboard onto the ground plane, leaving diagonals longer than 1 for callers to
 * normalise.
 */
#include "game/player/PlayerInput.h"

namespace game {

engine::Vec3 PlayerInput::Direction(const engine::Input& input) {
  return {input.Horizontal(), 0.0f, input.Vertical()};
}

bool PlayerInput::IsCrouchingButtonPressed(const engine::Input& input) { return input.GetKey(engine::Key::LShift); }

}  // namespace game
