#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

// The level's roster of guards: the direct children of its object, in child order.
class EnemiesContainer : public engine::Component {
 public:
  // The guards still alive.
  int Count() const;
  // The guards' pointer icons on or off, all at once.
  void EnablePointers();
  void DisablePointers();

  // Raised with the guards still alive, at the start and after every kill.
  engine::Event<int> OnEnemyKilled;
  // Raised when the last guard of the level is killed.
  engine::Event<> OnAllEnemiesDestroid;
};

}  // namespace game
