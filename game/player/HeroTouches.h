#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace game {

// The hero touches the world with two colliders that move with its body: its solid capsule and
// its trigger volume for touches. A trigger that both meet reaches the hero's components twice,
// so the hero's listeners count the hero as one: it enters a collider when the first of its
// colliders does and leaves it when the last one does.
class HeroTouches {
 public:
  HeroTouches() { touching_.reserve(8); }

  // True when this is the first of the hero's colliders to enter other.
  bool Enter(engine::Collider& other);
  // True when this was the last of the hero's colliders inside other.
  bool Exit(engine::Collider& other);

 private:
  struct Touch {
    engine::Handle<engine::Collider> collider;
    int count = 0;
  };

  std::vector<Touch> touching_;
};

}  // namespace game
