#pragma once

#include "engine/scene/Component.h"

namespace game {

// A guard. The hero's weapons aim at its position and kill it.
class Enemy : public engine::Component {
 public:
  bool IsDead() const { return _isDead; }
  // The guard dies; the hero's weapons call it only for a living guard.
  void Kill() { _isDead = true; }

 private:
  bool _isDead = false;
};

}  // namespace game
