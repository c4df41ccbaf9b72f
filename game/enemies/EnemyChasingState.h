#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/scene/Object.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyParts.h"

namespace game {

class Enemy;

// The guard runs after a target it saw, the hero or a freed prisoner, with an exclamation mark
// and a red cone; it attacks within reach, and gives up after a while with nothing in view, or
// at once when the hero it chases hides. Each chase is a state of its own, made with the run
// speed of its moment.
class EnemyChasingState final : public EnemyBase<Enemy> {
 public:
  // The cone's colour during a chase: a translucent red.
  static constexpr engine::Color kConeColor{1.0f, 0.0f, 0.0f, 0.2f};

  EnemyChasingState(const EnemyParts& parts, engine::Object& target, float runSpeed, float timeToLoseTarget,
                    float attackRadius);

  void EntryState(Enemy& enemy) override;
  void UpdateState(Enemy& enemy) override;
  void ExitState(Enemy& enemy) override;

  engine::Object* Target() const { return _target.Get(); }

 private:
  const EnemyParts& parts_;
  engine::Handle<engine::Object> _target;
  float _runSpeed = 0.0f;
  // Seconds without any target in the cone.
  float _timer = 0.0f;
  float _timeToLoseTarget = 0.0f;
  float _attackRadius = 0.0f;
  // The chased target is the hero.
  bool _isPlayerFound = false;
};

}  // namespace game
