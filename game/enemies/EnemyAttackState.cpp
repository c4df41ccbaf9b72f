/*
 * Holds the guard still for a timed attack and then sends it back to patrolling. Entry stops the
 * agent, switches the animator flags and fixes the duration; each update only counts time. The
 * blow itself comes from the clip's event, so the timer ends the state whether or not anything was
 * hit.
 */
#include "game/enemies/EnemyAttackState.h"

#include "engine/scene/Engine.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyImpressions.h"
#include "game/player/Animations.h"

namespace game {

void EnemyAttackState::EntryState(Enemy& enemy) {
  _timer = 0.0f;
  if (EnemyImpressions* impressions = parts_.enemyImpressions.Get()) impressions->DisableImage();
  // Its own position as destination halts the agent, which would otherwise finish the path left by
  // the chase.
  if (engine::NavMeshAgent* agent = parts_.navMeshAgent.Get()) agent->SetDestination(enemy.GetTransform().Position());
  engine::Animator* animator = parts_.animator.Get();
  if (!animator) return;
  animator->SetBool(Animations::Run, false);
  animator->SetBool(Animations::Walk, false);
  animator->SetBool(Animations::Attack, true);
  // The animator has not switched to the attack yet: this is the state the guard was in.
  _animationLength = animator->CurrentStateLength(0);
}

void EnemyAttackState::UpdateState(Enemy& enemy) {
  _timer += enemy.GetEngine().GetTime().DeltaTime();
  // Without an animator the length stays at its initial 0, so the first update with time elapsed
  // ends the attack.
  if (_timer > _animationLength) enemy.ChangeState(enemy.PatrollingState());
}

void EnemyAttackState::ExitState(Enemy& enemy) {
  if (engine::NavMeshAgent* agent = parts_.navMeshAgent.Get()) agent->SetDestination(enemy.GetTransform().Position());
}

}  // namespace game
