/*
 * Steers the guard at a moving target frame by frame until one of its exits applies. Update tests
 * them in a fixed order: target gone, out of view too long, hero hiding, then within reach. The
 * first three lead to detection, the last to the attack. Each returns straight after ChangeState,
 * because by then this state has been exited.
 */
#include "game/enemies/EnemyChasingState.h"

#include "engine/scene/Engine.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyImpressions.h"
#include "game/enemies/EnemySenses.h"
#include "game/enemies/FieldOfView.h"
#include "game/player/Animations.h"
#include "game/player/PlayerDisguise.h"

namespace game {

// The target is held by handle, so it may vanish during the chase; the parts are held by reference
// and must outlive this state.
EnemyChasingState::EnemyChasingState(const EnemyParts& parts, engine::Object& target, float runSpeed,
                                     float timeToLoseTarget, float attackRadius)
    : parts_(parts),
      _target(engine::HandleTo(&target)),
      _runSpeed(runSpeed),
      _timeToLoseTarget(timeToLoseTarget),
      _attackRadius(attackRadius) {}

void EnemyChasingState::EntryState(Enemy&) {
  const engine::Object* target = _target.Get();
  // Settled once per entry: hiding ends only a chase of the hero, so a chased prisoner stays
  // chased while the hero hides.
  _isPlayerFound = target && target->GetComponent<PlayerDisguise>();
  if (EnemyImpressions* impressions = parts_.enemyImpressions.Get()) {
    impressions->EnableImage();
    impressions->SetExclamationMark();
  }
  _timer = 0.0f;
  if (engine::NavMeshAgent* agent = parts_.navMeshAgent.Get()) agent->SetSpeed(_runSpeed);
  SetConeColor(parts_, kConeColor, ConeState::Chasing);
  if (engine::Animator* animator = parts_.animator.Get()) {
    animator->SetBool(Animations::Attack, false);
    animator->SetBool(Animations::Idle, false);
    animator->SetBool(Animations::Walk, false);
    animator->SetBool(Animations::Detection, false);
    animator->SetBool(Animations::Run, true);
  }
}

void EnemyChasingState::UpdateState(Enemy& enemy) {
  engine::Object* target = _target.Get();
  // A target that is gone is lost at once.
  if (!target) {
    enemy.ChangeState(enemy.DetectionState());
    return;
  }
  engine::NavMeshAgent* agent = parts_.navMeshAgent.Get();
  const engine::Vec3 targetPosition = target->GetTransform().Position();
  const FieldOfView* fieldOfView = parts_.fieldOfView.Get();
  // Whatever the cone holds resets the timer, even if it is not the object being chased.
  if (fieldOfView && fieldOfView->GetTarget()) {
    _timer = 0.0f;
  } else {
    if (agent) agent->SetDestination(targetPosition);
    _timer += enemy.GetEngine().GetTime().DeltaTime();
    // With a limit of 2 s and frames of 0.5 s, the fourth unseen frame reaches 2.0 and the chase
    // goes on; the fifth, at 2.5, ends it.
    if (_timer > _timeToLoseTarget) {
      _timer = 0.0f;
      enemy.ChangeState(enemy.DetectionState());
      return;
    }
  }

  const PlayerDisguise* disguise = parts_.playerDisguise.Get();
  if (_isPlayerFound && disguise && disguise->IsHiding()) {
    enemy.ChangeState(enemy.DetectionState());
    return;
  }

  // The distance includes height. With a radius of 1, a target at 0.9 is attacked and one at
  // exactly 1.0 is still chased.
  if (glm::distance(enemy.GetTransform().Position(), targetPosition) < _attackRadius) {
    // Set before the change of state, since EnemyAnimations::Capture reads the target from the
    // guard when the blow lands.
    enemy.SetupTarget(target);
    enemy.ChangeState(enemy.AttackState());
    return;
  }

  if (agent) agent->SetDestination(targetPosition);
}

// Speed, cone colour and the Run flag stay as the chase set them; EnemyAttackState, for one,
// clears Run on entry.
void EnemyChasingState::ExitState(Enemy&) {}

}  // namespace game
