#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyParts.h"

namespace game {

class Enemy;

// The guard heard the hero: it stops, shows a question mark and turns towards the noise, and
// goes back to its patrol after its wait unless it sees something first.
class EnemyDetectionState final : public EnemyBase<Enemy> {
 public:
  EnemyDetectionState(const EnemyParts& parts, float timeToWait, float noiseToHear, engine::Color fovMeshColor);

  void EntryState(Enemy& enemy) override;
  void UpdateState(Enemy& enemy) override;
  void ExitState(Enemy& enemy) override;

 private:
  // From the guard towards the hero, zero when they stand on one spot.
  engine::Vec3 TowardsHero(const Enemy& enemy) const;

  const EnemyParts& parts_;
  // Seconds the state lasts without a sighting.
  float _timeToWait = 0.0f;
  // Seconds since entry.
  float _timer = 0.0f;
  // The way the guard turns to face.
  engine::Vec3 _rotationVector{0.0f};
  float _noiseToHear = 0.0f;
  engine::Color _fovMeshColor;
};

}  // namespace game
