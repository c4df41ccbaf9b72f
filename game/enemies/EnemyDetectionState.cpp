/*
 * Keeps a guard on the spot while it turns to where it last heard the hero. Entry ends the walk,
 * shows the mark and takes a first bearing; each update takes a new bearing while the hero is
 * still heard, turns towards it, looks for something to chase, and only then counts the wait. A
 * sighting or the end of the wait leaves the state through the guard's own state change.
 */
#include "game/enemies/EnemyDetectionState.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyImpressions.h"
#include "game/enemies/EnemySenses.h"
#include "game/enemies/FieldOfView.h"
#include "game/player/Animations.h"
#include "game/player/PlayerDisguise.h"

namespace game {

namespace {

// The normalised blend of two rotations along the shorter way round.
engine::Quat NLerp(engine::Quat from, engine::Quat to, float t) {
  // A quaternion and its negative are the same rotation; with a negative dot product the blend
  // would go the long way round.
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

EnemyDetectionState::EnemyDetectionState(const EnemyParts& parts, float timeToWait, float noiseToHear,
                                         engine::Color fovMeshColor)
    : parts_(parts), _timeToWait(timeToWait), _noiseToHear(noiseToHear), _fovMeshColor(fovMeshColor) {}

void EnemyDetectionState::EntryState(Enemy& enemy) {
  _timer = 0.0f;
  if (engine::NavMeshAgent* agent = parts_.navMeshAgent.Get()) agent->SetDestination(enemy.GetTransform().Position());
  if (EnemyImpressions* impressions = parts_.enemyImpressions.Get()) {
    impressions->EnableImage();
    impressions->SetQuestionMark();
  }
  SetConeColor(parts_, _fovMeshColor, ConeState::Detection);
  _rotationVector = TowardsHero(enemy);
  if (engine::Animator* animator = parts_.animator.Get()) {
    animator->SetBool(Animations::Attack, false);
    animator->SetBool(Animations::Run, false);
    animator->SetBool(Animations::Idle, false);
    animator->SetBool(Animations::Walk, false);
    animator->SetBool(Animations::Detection, true);
  }
}

void EnemyDetectionState::UpdateState(Enemy& enemy) {
  const FieldOfView* fieldOfView = parts_.fieldOfView.Get();
  const PlayerDisguise* disguise = parts_.playerDisguise.Get();
  const float dt = enemy.GetEngine().GetTime().DeltaTime();
  if (fieldOfView && disguise &&
      HearsHero(*disguise, *fieldOfView, parts_.floatingJoystick.Get(), enemy.GetEngine().GetInput(), _noiseToHear))
    _rotationVector = TowardsHero(enemy);

  engine::Transform& transform = enemy.GetTransform();
  // The share of the remaining turn covered this frame: 0.2 at a dt of 0.02. From a dt of 0.1 up
  // the cap of 1 ends the turn on the target instead of past it.
  transform.SetRotation(NLerp(transform.Rotation(), engine::LookRotation(_rotationVector), std::min(10.0f * dt, 1.0f)));

  // A chase has already changed the state, so the wait below must not run and send the guard back
  // to its patrol.
  if (fieldOfView && ChaseWhatIsSeen(enemy, *fieldOfView)) return;

  // Further noise turns the guard but does not restart this wait.
  _timer += dt;
  if (_timer > _timeToWait) {
    _timer = 0.0f;
    enemy.ChangeState(enemy.PatrollingState());
  }
}

void EnemyDetectionState::ExitState(Enemy&) {}

engine::Vec3 EnemyDetectionState::TowardsHero(const Enemy& enemy) const {
  const PlayerDisguise* disguise = parts_.playerDisguise.Get();
  if (!disguise) return engine::Vec3{0.0f};
  return engine::NormalizedOrZero(disguise->GetTransform().Position() - enemy.GetTransform().Position());
}

}  // namespace game
