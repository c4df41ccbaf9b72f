#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

class Enemy;

// The level's roster of guards: the guards that are direct children of its object, in child
// order, as the level is built. It announces the count at the start and after every death, the
// death of the last guard, and shows or hides all the guards' pointer icons at once.
class EnemiesContainer : public engine::Component {
 public:
  // Raised when the roster becomes empty through a death.
  engine::Event<> OnAllEnemiesDestroid;
  // Raised with the number of guards left: at the start, and after every death.
  engine::Event<int> OnEnemyKilled;

  // The guards still listed.
  int Count() const { return static_cast<int>(_allEnemies.size()); }

  // Called by a guard as it dies. A guard that is not listed leaves the count as it is, but the
  // count is announced all the same.
  void RemoveEnemy(Enemy& enemy);
  void EnablePointers();
  void DisablePointers();

  void OnCreated() override;
  void OnStart() override;
  // "count", the guards still listed.
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void TraceLeft() const;

  std::vector<engine::Handle<Enemy>> _allEnemies;
};

}  // namespace game
