#pragma once

#include "engine/scene/Component.h"

namespace game {

// A weapon the hero carries; one use, then a cooldown in seconds before the next.
class Weapon : public engine::Component {
 public:
  float Cooldown() const { return _cooldown; }

 protected:
  float _cooldown = 0.0f;
};

}  // namespace game
