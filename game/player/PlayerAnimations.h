#pragma once

#include "engine/scene/Component.h"

namespace game {

// The hero's animation and footsteps, on the hero's model. Hiding spots switch the footsteps
// off while the hero is inside them.
class PlayerAnimations : public engine::Component {
 public:
  void HidePlayerSteps() { _isHiding = true; }
  void ShowPlayerSteps() { _isHiding = false; }

 private:
  bool _isHiding = false;
};

}  // namespace game
