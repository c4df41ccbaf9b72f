#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "game/enemies/BodyFlash.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyParts.h"

namespace game {

class EnemiesContainer;
class EnemyAttackState;
class EnemyChasingState;
class EnemyDetectionState;
class EnemyPatrollingState;
class LevelController;
class PlayerMovement;
class Pool;
class SoundManager;
class UIIconPointer;

// A guard. It runs its behaviour states (patrolling, detection, chasing, attack), one at a
// time, every frame; halts when the hero is caught or the level is won and patrols again after
// a revive; runs faster on every pass through the repeat range; and when killed falls as a
// ragdoll pushed away from the hero, drops its coins and leaves the level's roster. Its body
// flashes, with a sound, as it spots the hero, and flashes white as it is killed; its cone's
// colour eases from state to state.
class Enemy : public engine::Component {
 public:
  static constexpr float kMaxRunSpeed = 9.0f;
  static constexpr engine::Color kDefaultConeColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

  static void Describe(engine::Fields<Enemy>& f) {
    f.Field("_allRigidbodies", &Enemy::_allRigidbodies)
        .Field("_allColliders", &Enemy::_allColliders)
        .Field("_fovRenderer", &Enemy::_fovRenderer)
        .Field("_patrolSpeed", &Enemy::_patrolSpeed)
        .Field("_runSpeed", &Enemy::_runSpeed)
        .Field("_increasedSpeedAfterAllLevelsCompleted", &Enemy::_increasedSpeedAfterAllLevelsCompleted)
        .Field("_patrolPointsContainer", &Enemy::_patrolPointsContainer)
        .Field("_timeToWait", &Enemy::_timeToWait)
        .Field("_timeToStartChase", &Enemy::_timeToStartChase)
        .Field("_waitToResumePatrolling", &Enemy::_waitToResumePatrolling)
        .Field("_timeToFinishChasing", &Enemy::_timeToFinishChasing)
        .Field("_attackRadius", &Enemy::_attackRadius)
        .Field("_damageForce", &Enemy::_damageForce)
        .Field("_fovMeshPatrollinColor", &Enemy::_fovMeshPatrollinColor)
        .Field("_fovMeshDetectionColor", &Enemy::_fovMeshDetectionColor)
        .Field("_noiseAmountToHear", &Enemy::_noiseAmountToHear)
        .Field("_xzSpeed", &Enemy::_xzSpeed)
        .Field("_ySpeed", &Enemy::_ySpeed)
        .Field("_moneyStuckAmount", &Enemy::_moneyStuckAmount)
        .Field("_moneyPref", &Enemy::_moneyPref)
        .Field("_spottedSound", &Enemy::_spottedSound);
  }

  Enemy();
  ~Enemy() override;

  void Construct(PlayerMovement& playerMovement, engine::FloatingJoystick& floatingJoystick, Pool& pool,
                 LevelController& levelController, SoundManager& soundManager);

  // Exits the current state, makes state current (none for no state) and enters it; changing
  // to the current state exits and enters it again.
  void ChangeState(EnemyBase<Enemy>* state);
  // A new chase aimed at target, at the run speed of now; ChangeState(ChasingState()) starts it.
  void CreateNewChasingState(engine::Object& target);
  void SetupTarget(engine::Object* target);

  // The guard has seen the hero and begun to chase it (the sighting rule): its body flashes
  // and the spotted sound plays. A chase a camera's alarm sends it on is no sighting.
  void SpottedHero();
  // The guard dies, once: it falls as a ragdoll and drops its coins.
  void Kill();
  void EnablePointers();
  void DisablePointer();

  EnemyBase<Enemy>* PatrollingState() const;
  EnemyBase<Enemy>* DetectionState() const;
  // The chase made last.
  EnemyBase<Enemy>* ChasingState() const;
  EnemyBase<Enemy>* AttackState() const;
  EnemyBase<Enemy>* CurrentState() const { return _currentState; }
  bool IsDead() const { return _isDead; }
  engine::Object* GetTargetToAttack() const { return _targetToAttack.Get(); }
  float RunSpeed() const { return _runSpeed; }
  float AttackRadius() const { return _attackRadius; }
  // The object whose children are the patrol points, in the order walked; nullptr for none.
  const engine::Object* PatrolPointsContainer() const { return _patrolPointsContainer.Get(); }

  // The run speed grows by the increase for each pass through the repeat range, within 0 to 9.
  void SetRunSpeed(int amountToIncrease, float increaseAmountInPercent);
  void GameOver();
  void Revive();
  // Paints the cone in the palette the player has just chosen.
  void PaintCone();
  void LevelCompleted();

  // The current state's name: Patrolling, Detection, Chasing, Attack, or none.
  const char* StateName() const;
  // The flash over the guard's body, of a sighting or a kill.
  const BodyFlash& Flash() const { return flash_; }

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnUpdate() override;
  // "state", "target" (the chased or attacked object's name, or null) and "dead".
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void StandIdle(bool endAttack);
  void DisableRagdoll();
  void EnableRagdoll();
  void AddExplosiveForce();
  void DropMoney();
  void ShakeCamera();

  // The chased or attacked target, for the trace and the dump.
  engine::Object* CurrentTarget() const;
  void TraceState() const;

  EnemyBase<Enemy>* _currentState = nullptr;
  std::unique_ptr<EnemyPatrollingState> _enemyPartollingState;
  std::unique_ptr<EnemyChasingState> _enemyChasingState;
  // A chase replaced while it was current lives until the next update, so that the change away
  // from it, and any call of it still running, finish on a state that exists.
  std::unique_ptr<EnemyChasingState> _replacedChasingState;
  std::unique_ptr<EnemyAttackState> _enemyAttackState;
  std::unique_ptr<EnemyDetectionState> _enemyDetectionState;
  std::vector<engine::Handle<engine::RigidBody>> _allRigidbodies;
  std::vector<engine::Handle<engine::Collider>> _allColliders;
  engine::Handle<engine::MeshRenderer> _fovRenderer;
  float _patrolSpeed = 2.0f;
  float _runSpeed = 4.0f;
  float _increasedSpeedAfterAllLevelsCompleted = 0.0f;
  engine::Handle<engine::Object> _patrolPointsContainer;
  float _timeToWait = 1.0f;
  float _timeToStartChase = 0.0f;
  float _waitToResumePatrolling = 2.0f;
  float _timeToFinishChasing = 2.0f;
  float _attackRadius = 1.0f;
  float _damageForce = 5.0f;
  engine::Color _fovMeshPatrollinColor = kDefaultConeColor;
  engine::Color _fovMeshDetectionColor = kDefaultConeColor;
  float _noiseAmountToHear = 0.5f;
  // The parts the states work with: agent, animator, the hero's disguise, cone, joystick, the
  // cone's renderer and the mark.
  EnemyParts parts_;
  engine::Handle<UIIconPointer> _uiPointerIcon;
  bool _isDead = false;
  float _xzSpeed = 2.0f;
  float _ySpeed = 5.0f;
  int _moneyStuckAmount = 0;
  engine::TemplateRef _moneyPref;
  engine::Handle<EnemiesContainer> _enemiesContainer;
  // Played as the guard spots the hero.
  std::shared_ptr<engine::AudioClip> _spottedSound;
  Pool* _pool = nullptr;
  LevelController* _levelController = nullptr;
  SoundManager* _soundManager = nullptr;
  engine::Handle<engine::Object> _targetToAttack;
  BodyFlash flash_;
};

}  // namespace game
