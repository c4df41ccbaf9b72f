#pragma once

#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyParts.h"

namespace game {

class Enemy;

// The guard strikes a target within reach: it stops where it is and plays its attack, which
// lands at the capture moment of the clip (EnemyAnimations). The attack lasts as long as the
// animator state the guard attacked from, then the guard patrols again.
class EnemyAttackState final : public EnemyBase<Enemy> {
 public:
  explicit EnemyAttackState(const EnemyParts& parts) : parts_(parts) {}

  void EntryState(Enemy& enemy) override;
  void UpdateState(Enemy& enemy) override;
  void ExitState(Enemy& enemy) override;

 private:
  const EnemyParts& parts_;
  // Seconds since entry.
  float _timer = 0.0f;
  // Seconds the attack lasts.
  float _animationLength = 0.0f;
};

}  // namespace game
