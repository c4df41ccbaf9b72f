/*
 * Walks a guard round its patrol points until it sees or hears something. Each entry starts the
 * round at point 0. An update first handles the walk, where a standing guard counts its wait and
 * then heads for the next point, and after that checks sight and then hearing, either of which can
 * leave the state.
 */
#include "game/enemies/EnemyPatrollingState.h"

#include "engine/scene/Engine.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyImpressions.h"
#include "game/enemies/EnemySenses.h"
#include "game/enemies/FieldOfView.h"
#include "game/player/Animations.h"
#include "game/player/PlayerDisguise.h"

namespace game {

namespace {

// A point a little off the walkable floor is reached at the floor's edge.
constexpr float kArrivalDistance = 1.0f;

}  // namespace

EnemyPatrollingState::EnemyPatrollingState(const EnemyParts& parts, engine::Transform& patrolPointsContainer,
                                           float timeToWait, float patrolSpeed, float noiseToHear,
                                           engine::Color fovMeshColor)
    : parts_(parts),
      _timeToWait(timeToWait),
      _patrolSpeed(patrolSpeed),
      _noiseAmountToHear(noiseToHear),
      _fovMeshColor(fovMeshColor) {
  SetupPartolPoints(patrolPointsContainer);
}

void EnemyPatrollingState::SetupPartolPoints(engine::Transform& patrolPointsContainer) {
  patrolPointsContainer.SetParent(nullptr, true);
  _points.clear();
  for (engine::Transform* point : patrolPointsContainer.Children()) _points.push_back(engine::HandleTo(&point->GetObject()));
}

void EnemyPatrollingState::EntryState(Enemy&) {
  if (EnemyImpressions* impressions = parts_.enemyImpressions.Get()) impressions->DisableImage();
  _timer = 0.0f;
  if (engine::NavMeshAgent* agent = parts_.navMeshAgent.Get()) agent->SetSpeed(_patrolSpeed);
  SetConeColor(parts_, _fovMeshColor, ConeState::Patrolling);
  if (engine::Animator* animator = parts_.animator.Get()) {
    animator->SetBool(Animations::Attack, false);
    animator->SetBool(Animations::Idle, true);
    animator->SetBool(Animations::Detection, false);
    animator->SetBool(Animations::Walk, false);
  }
  // No index equals -1, so the arrival at point 0 is traced anew after each entry.
  arrivedAt_ = -1;
  HeadFor(0);
}

void EnemyPatrollingState::UpdateState(Enemy& enemy) {
  engine::NavMeshAgent* agent = parts_.navMeshAgent.Get();
  engine::Animator* animator = parts_.animator.Get();
  // Standing is read from the agent's velocity alone. A guard without an agent counts as standing,
  // so its timer and index still go round.
  if (!agent || engine::SamePoint(agent->Velocity(), engine::Vec3{0.0f})) {
    // The flag limits the animator calls to the frame where walking turns into standing, or the
    // reverse below.
    if (_isDetection) {
      if (animator) {
        animator->SetBool(Animations::Idle, true);
        animator->SetBool(Animations::Walk, false);
      }
      _isDetection = false;
    }
    TraceArrival(enemy);
    _timer += enemy.GetEngine().GetTime().DeltaTime();
    if (_timer > _timeToWait) {
      _timer = 0.0f;
      const int last = static_cast<int>(_points.size()) - 1;
      // With three points last is 2, so the index runs 0, 1, 2 and back to 0. With no points last
      // is -1 and the index stays 0.
      HeadFor(_currentPatrollingPointIndex >= last ? 0 : _currentPatrollingPointIndex + 1);
    }
  } else if (!_isDetection) {
    if (animator) {
      animator->SetBool(Animations::Idle, false);
      animator->SetBool(Animations::Walk, true);
    }
    _isDetection = true;
  }

  const FieldOfView* fieldOfView = parts_.fieldOfView.Get();
  const PlayerDisguise* disguise = parts_.playerDisguise.Get();
  if (!fieldOfView) return;
  // Sight goes before hearing: a hero both seen and heard is chased, and the return keeps the
  // detection state from replacing the chase just begun.
  if (ChaseWhatIsSeen(enemy, *fieldOfView)) return;
  if (disguise && HearsHero(*disguise, *fieldOfView, parts_.floatingJoystick.Get(), enemy.GetEngine().GetInput(),
                            _noiseAmountToHear))
    enemy.ChangeState(enemy.DetectionState());
}

void EnemyPatrollingState::ExitState(Enemy&) {}

void EnemyPatrollingState::HeadFor(int index) {
  // The index moves even if the point or the agent is gone. The destination then stays as it was,
  // and the next wait carries the round on from this index.
  _currentPatrollingPointIndex = index;
  // The bounds test covers an empty list, for which entry still asks for index 0.
  const engine::Object* point = index < static_cast<int>(_points.size()) ? _points[static_cast<std::size_t>(index)].Get() : nullptr;
  engine::NavMeshAgent* agent = parts_.navMeshAgent.Get();
  if (point && agent) agent->SetDestination(point->GetTransform().Position());
}

// Reports an arrival once per point change: arrivedAt_ then equals the current index and ends
// later calls at the first line. The index is valid whenever the list is not empty, since HeadFor
// is given only 0 or an index up to the last.
void EnemyPatrollingState::TraceArrival(Enemy& enemy) {
  if (arrivedAt_ == _currentPatrollingPointIndex) return;
  const engine::Object* point = _points.empty() ? nullptr : _points[static_cast<std::size_t>(_currentPatrollingPointIndex)].Get();
  if (!point) return;
  engine::Vec3 apart = point->GetTransform().Position() - enemy.GetTransform().Position();
  // Height is left out, so a point apart by (0.3, 2, 0.4) is 0.5 away and counts as reached.
  apart.y = 0.0f;
  if (glm::length(apart) > kArrivalDistance) return;
  arrivedAt_ = _currentPatrollingPointIndex;
  engine::Trace& trace = enemy.GetEngine().GetTrace();
  if (trace.On()) trace.Write("patrol", {{"object", enemy.GetObject().Name()}, {"point", arrivedAt_}});
}

}  // namespace game
