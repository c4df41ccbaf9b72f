#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/scene/Object.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyParts.h"

namespace game {

class Enemy;

// The guard walks its patrol points in child order, stands at each for its wait, and goes round
// again; it chases what it sees and stops to look around when it hears the hero.
class EnemyPatrollingState final : public EnemyBase<Enemy> {
 public:
  // Takes the points from the container, which leaves its parent so that the points stay put
  // while the guard walks.
  EnemyPatrollingState(const EnemyParts& parts, engine::Transform& patrolPointsContainer, float timeToWait,
                       float patrolSpeed, float noiseToHear, engine::Color fovMeshColor);

  void EntryState(Enemy& enemy) override;
  void UpdateState(Enemy& enemy) override;
  void ExitState(Enemy& enemy) override;

  // The index of the point the guard walks to or stands at.
  int CurrentPoint() const { return _currentPatrollingPointIndex; }

 private:
  void SetupPartolPoints(engine::Transform& patrolPointsContainer);
  void HeadFor(int index);
  void TraceArrival(Enemy& enemy);

  const EnemyParts& parts_;
  std::vector<engine::Handle<engine::Object>> _points;
  // The walk is showing: the agent moves.
  bool _isDetection = false;
  // Seconds standing still since the last point change.
  float _timer = 0.0f;
  float _timeToWait = 0.0f;
  int _currentPatrollingPointIndex = 0;
  float _patrolSpeed = 0.0f;
  float _noiseAmountToHear = 0.0f;
  engine::Color _fovMeshColor;
  // The last point the trace told of arriving at, -1 for none since entry.
  int arrivedAt_ = -1;
};

}  // namespace game
