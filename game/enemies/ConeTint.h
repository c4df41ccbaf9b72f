#pragma once

#include "engine/core/Color.h"

namespace game {

// The colour of a guard's vision cone on its way to a new state's colour: it eases there over
// kDuration seconds of game time instead of snapping, so a player sees the cone turn, quick at
// first and settling at the end. The cone's first colour, and a palette the player chooses,
// stand at once.
class ConeTint {
 public:
  static constexpr float kDuration = 0.2f;  // seconds

  // Heads from the colour shown now to a new one; the first colour of a cone's life stands
  // at once.
  void Start(engine::Color shown, engine::Color to);
  // Stands at a colour at once.
  void Snap(engine::Color to);
  // Moves on by dt seconds. Writes the colour to show into `color` and returns true while the
  // tint is on its way (the frame it arrives included); false when there is nothing to write.
  bool Advance(float dt, engine::Color& color);
  bool Running() const { return running_; }
  engine::Color Target() const { return to_; }

 private:
  engine::Color from_;
  engine::Color to_;
  float elapsed_ = 0.0f;
  bool running_ = false;
  bool painted_ = false;
};

}  // namespace game
