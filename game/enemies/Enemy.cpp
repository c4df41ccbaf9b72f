/*
 * Runs a guard from patrol to death as a machine of separate state objects. OnCreated gathers the
 * components into parts_, OnStart builds the states around them and enters patrol, and OnUpdate
 * passes each frame to the current state. The camera's alarm and the game events move the guard on
 * through ChangeState. The chasing state is built anew each time a chase is ordered, whereas the
 * others are built once. Kill ends the current state, reports the death to the EnemiesContainer
 * and hands the body to the ragdoll.
 */
#include "game/enemies/Enemy.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/CameraShaker.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/enemies/EnemiesContainer.h"
#include "game/enemies/EnemyAttackState.h"
#include "game/enemies/EnemyChasingState.h"
#include "game/enemies/EnemyDetectionState.h"
#include "game/enemies/EnemyImpressions.h"
#include "game/enemies/EnemyPatrollingState.h"
#include "game/enemies/EnemySenses.h"
#include "game/enemies/FieldOfView.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/level/Money.h"
#include "game/player/Animations.h"
#include "game/player/PlayerDisguise.h"
#include "game/player/PlayerMovement.h"
#include "game/services/Pool.h"
#include "game/services/SoundManager.h"
#include "game/ui/UIIconPointer.h"

namespace game {

namespace {

// The shake of a guard's death on the level's camera.
constexpr float kShakeMagnitude = 3.0f;
constexpr float kShakeRoughness = 2.0f;
constexpr float kShakeFadeIn = 0.1f;
constexpr float kShakeFadeOut = 2.0f;

// The flashes of the guard's body: a short one in a warm white as it spots the hero, the same
// moment the exclamation mark shows, and a full white one, quicker, as it is killed. Both are
// gone before a player could read them as a colour of the guard's.
constexpr engine::Color kSpottedFlash{1.0f, 0.95f, 0.8f, 0.85f};
// The colour's alpha caps the flash: halfway through its 0.35 seconds the fade is 0.5 squared, so
// the strength is 0.85 * 0.25, about 0.21.
constexpr float kSpottedFlashTime = 0.35f;
constexpr engine::Color kKillFlash{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kKillFlashTime = 0.25f;

// Written as a negated comparison so that NaN, for which value < 0 is false, fails too.
void CheckNotNegative(engine::FieldCheck& check, const char* field, float value) {
  if (!(value >= 0.0f)) check.Fail(field, "must be 0 or more");
}

}  // namespace

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

void Enemy::Construct(PlayerMovement& playerMovement, engine::FloatingJoystick& floatingJoystick, Pool& pool,
                      LevelController& levelController, SoundManager& soundManager) {
  parts_.playerDisguise = engine::HandleTo(playerMovement.GetComponent<PlayerDisguise>());
  parts_.floatingJoystick = engine::HandleTo(&floatingJoystick);
  // Unlike the handles above, these plain pointers do not notice the end of what they point to, so
  // the services must outlive the guard's use of them.
  _pool = &pool;
  _levelController = &levelController;
  _soundManager = &soundManager;
}

// Later tests do not rely on earlier ones having stopped the method: a missing cone or container
// is tested for again before its materials or children are counted.
void Enemy::CheckFields(engine::FieldCheck& check) {
  if (!GetComponent<engine::NavMeshAgent>()) check.Fail("_navMeshAgent", "the guard needs a NavMeshAgent on its own object");
  if (!GetComponent<FieldOfView>()) check.Fail("_fieldOfView", "the guard needs a FieldOfView on its own object");
  if (!GetComponentInChildren<engine::Animator>(true))
    check.Fail("_animator", "the guard needs an Animator on its object or below it");
  if (!GetComponentInChildren<EnemyImpressions>(true))
    check.Fail("_enemyImpressions", "the guard needs its mark, an EnemyImpressions on its object or below it");
  if (!check.TemplateAlone() && !GetComponentInParent<EnemiesContainer>(true))
    check.Fail("_enemiesContainer", "the guard must stand under the level's EnemiesContainer");
  const engine::MeshRenderer* cone = _fovRenderer.Get();
  if (!cone) check.Fail("_fovRenderer", "names no renderer for the vision cone");
  if (cone && cone->MaterialCount() == 0) check.Fail("_fovRenderer", "the cone's renderer has no material to colour");
  const engine::Object* points = _patrolPointsContainer.Get();
  if (!points) check.Fail("_patrolPointsContainer", "names no container of patrol points");
  if (!check.TemplateAlone() && points && points->GetTransform().ChildCount() == 0)
    check.Fail("_patrolPointsContainer", "the container holds no patrol point: the guard needs at least one");
  for (std::size_t i = 0; i < _allRigidbodies.size(); ++i)
    if (!_allRigidbodies[i]) check.Fail("_allRigidbodies", "[" + std::to_string(i) + "] names no body");
  for (std::size_t i = 0; i < _allColliders.size(); ++i)
    if (!_allColliders[i]) check.Fail("_allColliders", "[" + std::to_string(i) + "] names no collider");
  CheckNotNegative(check, "_patrolSpeed", _patrolSpeed);
  CheckNotNegative(check, "_runSpeed", _runSpeed);
  CheckNotNegative(check, "_timeToWait", _timeToWait);
  CheckNotNegative(check, "_waitToResumePatrolling", _waitToResumePatrolling);
  CheckNotNegative(check, "_timeToFinishChasing", _timeToFinishChasing);
  CheckNotNegative(check, "_attackRadius", _attackRadius);
  CheckNotNegative(check, "_damageForce", _damageForce);
  CheckNotNegative(check, "_xzSpeed", _xzSpeed);
  CheckNotNegative(check, "_ySpeed", _ySpeed);
  if (!(_noiseAmountToHear >= 0.0f && _noiseAmountToHear <= 1.0f))
    check.Fail("_noiseAmountToHear", "must be between 0 and 1");
  if (_moneyStuckAmount < 0) check.Fail("_moneyStuckAmount", "must be 0 or more");
}

void Enemy::OnCreated() {
  parts_.fieldOfView = engine::HandleTo(GetComponent<FieldOfView>());
  parts_.navMeshAgent = engine::HandleTo(GetComponent<engine::NavMeshAgent>());
  _uiPointerIcon = engine::HandleTo(GetComponent<UIIconPointer>());
  parts_.animator = engine::HandleTo(GetComponentInChildren<engine::Animator>(true));
  parts_.enemyImpressions = engine::HandleTo(GetComponentInChildren<EnemyImpressions>(true));
  _enemiesContainer = engine::HandleTo(GetComponentInParent<EnemiesContainer>(true));
  parts_.meshRenderer = _fovRenderer;
  parts_.palette = GetEngine().GetSystem<ColorPalette>();
  // The cone is left out of the flash, or its state colour would be washed over each time the
  // guard flashes.
  flash_.Collect(GetObject(), _fovRenderer.Get());
}

void Enemy::OnEnabled() {
  if (_levelController) WhileEnabled(_levelController->OnEnemySpeedChanged.Subscribe(this, &Enemy::SetRunSpeed));
  WhileEnabled(GameManager::OnGameOver.Subscribe(this, &Enemy::GameOver));
  WhileEnabled(GameManager::OnLevelCompleted.Subscribe(this, &Enemy::LevelCompleted));
  WhileEnabled(GameManager::OnRevived.Subscribe(this, &Enemy::Revive));
  // PaintCone uses the palette without a test, which holds here because it is subscribed only when
  // there is one.
  if (parts_.palette) WhileEnabled(parts_.palette->OnPaletteChanged.Subscribe(this, &Enemy::PaintCone));
}

// A palette chosen in the settings shows at once, whatever the cone was easing towards.
void Enemy::PaintCone() {
  engine::MeshRenderer* cone = parts_.meshRenderer.Get();
  parts_.palette->PaintCone(cone, parts_.cone);
  // The colour is read back from the cone's material after the palette has painted it. Snapping to
  // it ends an ease under way, whose next Advance would otherwise write the old colour over the
  // new.
  if (engine::Material* material = cone ? cone->GetMaterial(0) : nullptr) parts_.coneTint.Snap(material->GetColor());
}

void Enemy::OnStart() {
  DisableRagdoll();
  engine::Object* points = _patrolPointsContainer.Get();
  // Without patrol points no state is built, and the guard's state reads as "none".
  if (!points) return;
  // Cut loose from its parent: points that stood under the guard would move along as it walks
  // toward them.
  points->GetTransform().SetParent(nullptr, true);
  _enemyPartollingState = std::make_unique<EnemyPatrollingState>(parts_, points->GetTransform(), _timeToWait,
                                                                 _patrolSpeed, _noiseAmountToHear, _fovMeshPatrollinColor);
  _enemyDetectionState =
      std::make_unique<EnemyDetectionState>(parts_, _waitToResumePatrolling, _noiseAmountToHear, _fovMeshDetectionColor);
  _enemyAttackState = std::make_unique<EnemyAttackState>(parts_);
  // The chasing state is not among these, since it needs a target; until CreateNewChasingState
  // runs, ChasingState() gives null.
  ChangeState(_enemyPartollingState.get());
}

// The cone and the flash move on before the state's update, so that a flash or a colour the
// update starts shows as it starts in the frame drawn.
void Enemy::OnUpdate() {
  _replacedChasingState.reset();
  const float dt = GetEngine().GetTime().DeltaTime();
  EaseConeColor(parts_, dt);
  flash_.Advance(dt);
  if (_currentState) _currentState->UpdateState(*this);
}

// Null is a valid state and leaves the guard without any update of its own. Passing the current
// state again exits and re-enters it, while null to null does nothing and leaves no trace line.
// The pointer is replaced between the two calls, so EntryState already finds the new state as
// current.
void Enemy::ChangeState(EnemyBase<Enemy>* state) {
  const bool changes = _currentState || state;
  if (_currentState) _currentState->ExitState(*this);
  _currentState = state;
  if (_currentState) _currentState->EntryState(*this);
  if (changes) TraceState();
}

void Enemy::SpottedHero() {
  flash_.Start(kSpottedFlash, kSpottedFlashTime);
  if (_soundManager && _spottedSound) _soundManager->PlaySound(_spottedSound);
}

void Enemy::CreateNewChasingState(engine::Object& target) {
  // A chase that is still current is kept, not destroyed: ChangeState has yet to call its
  // ExitState, and the order for a new chase might come from inside its own update. The next
  // OnUpdate lets it go before any state runs.
  if (_enemyChasingState && _currentState == _enemyChasingState.get()) _replacedChasingState = std::move(_enemyChasingState);
  _enemyChasingState = std::make_unique<EnemyChasingState>(parts_, target, _runSpeed, _timeToFinishChasing, _attackRadius);
}

void Enemy::SetupTarget(engine::Object* target) { _targetToAttack = engine::HandleTo(target); }

EnemyBase<Enemy>* Enemy::PatrollingState() const { return _enemyPartollingState.get(); }
EnemyBase<Enemy>* Enemy::DetectionState() const { return _enemyDetectionState.get(); }
EnemyBase<Enemy>* Enemy::ChasingState() const { return _enemyChasingState.get(); }
EnemyBase<Enemy>* Enemy::AttackState() const { return _enemyAttackState.get(); }

// The percent is a fraction, and rises compound: below the cap, a speed of 4 with an amount of 2
// and 0.1 becomes 4 + 4 * 2 * 0.1 = 4.8, and the same call again gives 5.76. NaN is dropped
// because clamp would let it through, while an infinite rise is held to kMaxRunSpeed.
void Enemy::SetRunSpeed(int amountToIncrease, float increaseAmountInPercent) {
  const float increased = _runSpeed + _runSpeed * static_cast<float>(amountToIncrease) * increaseAmountInPercent;
  if (std::isnan(increased)) return;
  _runSpeed = std::clamp(increased, 0.0f, kMaxRunSpeed);
}

void Enemy::GameOver() {
  ChangeState(nullptr);
  if (!_isDead) {
    if (engine::NavMeshAgent* agent = parts_.navMeshAgent.Get()) {
      // Its own position as destination leaves the agent nothing to walk to. This comes after
      // ExitState, so the stop has the last word.
      agent->SetDestination(GetTransform().Position());
      agent->SetSpeed(0.0f);
    }
  }
  StandIdle(false);
}

void Enemy::Revive() {
  if (_isDead) return;
  if (engine::NavMeshAgent* agent = parts_.navMeshAgent.Get()) agent->SetSpeed(_patrolSpeed);
  ChangeState(PatrollingState());
}

void Enemy::LevelCompleted() {
  if (engine::NavMeshAgent* agent = parts_.navMeshAgent.Get()) agent->SetSpeed(0.0f);
  ChangeState(nullptr);
  StandIdle(true);
}

// A game over leaves a kick to run its course (its blow no longer lands); a won level ends it.
void Enemy::StandIdle(bool endAttack) {
  engine::Animator* animator = parts_.animator.Get();
  if (!animator) return;
  animator->SetBool(Animations::Run, false);
  animator->SetBool(Animations::Detection, false);
  animator->SetBool(Animations::Walk, false);
  if (endAttack) animator->SetBool(Animations::Attack, false);
  animator->SetBool(Animations::Idle, true);
}

void Enemy::Kill() {
  // A second blow on a fallen guard would pay its coins and count its death again.
  if (_isDead) return;
  if (EnemyImpressions* impressions = parts_.enemyImpressions.Get()) impressions->DisableImage();
  DisablePointer();
  // The state is left while the agent and animator are still enabled, so its ExitState does not
  // meet them switched off.
  ChangeState(nullptr);
  ShakeCamera();
  if (EnemiesContainer* container = _enemiesContainer.Get()) container->RemoveEnemy(*this);
  if (engine::MeshRenderer* cone = _fovRenderer.Get()) cone->GetObject().SetActive(false);
  _isDead = true;
  // Agent and animator would otherwise go on moving the body and its bones against the ragdoll.
  if (engine::NavMeshAgent* agent = parts_.navMeshAgent.Get()) agent->SetEnabled(false);
  if (engine::Animator* animator = parts_.animator.Get()) animator->SetEnabled(false);
  // The living guard's own colliders go with it: the fallen body blocks nothing it cannot be
  // seen to block.
  std::vector<engine::Collider*> body;
  GetObject().GetComponents(body);
  // Only colliders on this very object are collected. EnableRagdoll has to come after the
  // switch-off, so that one also listed in _allColliders ends up on.
  for (engine::Collider* collider : body) collider->SetEnabled(false);
  // So does the living body's shadow, which would stay standing where the guard fell from.
  if (engine::BlobShadow* shadow = GetComponent<engine::BlobShadow>()) shadow->SetEnabled(false);
  EnableRagdoll();
  flash_.Start(kKillFlash, kKillFlashTime);
  DropMoney();
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("kill", {{"object", GetObject().Name()}, {"coins", std::max(_moneyStuckAmount, 0)}});
}

void Enemy::EnablePointers() {
  if (UIIconPointer* pointer = _uiPointerIcon.Get()) pointer->EnableIcon();
}

void Enemy::DisablePointer() {
  if (UIIconPointer* pointer = _uiPointerIcon.Get()) pointer->DisableIcon();
}

// The ragdoll waits inside the living guard: its bodies are kinematic and out of the physics
// step altogether, so a patrolling guard costs the step nothing for them, and its colliders are
// off.
void Enemy::DisableRagdoll() {
  for (const auto& handle : _allRigidbodies) {
    if (engine::RigidBody* body = handle.Get()) {
      body->SetKinematic(true);
      body->SetEnabled(false);
    }
  }
  for (const auto& handle : _allColliders)
    if (engine::Collider* collider = handle.Get()) collider->SetEnabled(false);
}

void Enemy::EnableRagdoll() {
  for (const auto& handle : _allRigidbodies) {
    if (engine::RigidBody* body = handle.Get()) {
      body->SetEnabled(true);
      body->SetKinematic(false);
    }
  }
  for (const auto& handle : _allColliders)
    if (engine::Collider* collider = handle.Get()) collider->SetEnabled(true);
  // Comes last, because a body that is kinematic or disabled would not take the push.
  AddExplosiveForce();
}

void Enemy::AddExplosiveForce() {
  const PlayerDisguise* hero = parts_.playerDisguise.Get();
  const engine::Vec3 from = hero ? hero->GetTransform().Position() : GetTransform().Position();
  // The push has the same size at any distance: with the hero at the origin, the guard at (0, 0,
  // 3) and a force of 5 it is (0, 0, 5). Without a hero both points are the same, the direction is
  // zero and the body falls without a push.
  const engine::Vec3 push = engine::NormalizedOrZero(GetTransform().Position() - from) * _damageForce;
  for (const auto& handle : _allRigidbodies)
    if (engine::RigidBody* body = handle.Get()) body->AddForce(push, engine::ForceMode::VelocityChange);
}

namespace {

// A point drawn uniformly inside the unit circle, from two draws of the level's random source.
engine::Vec2 InsideUnitCircle(engine::Random& random) {
  const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  // The square root evens out the area: a draw of 0.25 gives radius 0.5, and the circle of that
  // radius holds just a quarter of the whole. The draw used directly would crowd the points at the
  // centre.
  const float radius = std::sqrt(random.Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace

void Enemy::DropMoney() {
  if (!_pool) return;
  engine::Random& random = GetEngine().GetRandom();
  const engine::Vec3 above = GetTransform().Position() + engine::Vec3{0.0f, 1.0f, 0.0f};
  const engine::Quat upright{1.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < _moneyStuckAmount; ++i) {
    // Each coin takes three draws from the level's source, two for the spread and one for the
    // rise; another number or order would shift everything drawn from it later.
    const engine::Vec2 spread = InsideUnitCircle(random);
    const float rise = random.Value();
    Money& money = _pool->GetMoney();
    money.GetTransform().SetPositionAndRotation(above, upright);
    // The circle lies flat, its y serving as z: spread (0.5, 0), rise 0.5, _xzSpeed 2 and _ySpeed
    // 4 give a velocity of (1, 2, 0).
    money.SetVelocity({spread.x * _xzSpeed, rise * _ySpeed, spread.y * _xzSpeed});
  }
}

void Enemy::ShakeCamera() {
  engine::Camera* camera = engine::Camera::Main(GetEngine());
  engine::CameraShaker* shaker = camera ? camera->GetComponent<engine::CameraShaker>() : nullptr;
  if (shaker) shaker->ShakeOnce(kShakeMagnitude, kShakeRoughness, kShakeFadeIn, kShakeFadeOut);
}

const char* Enemy::StateName() const {
  if (!_currentState) return "none";
  if (_currentState == _enemyPartollingState.get()) return "Patrolling";
  if (_currentState == _enemyDetectionState.get()) return "Detection";
  if (_currentState == _enemyAttackState.get()) return "Attack";
  // Reached also between CreateNewChasingState and ChangeState, when the current state is the
  // replaced chase and matches none of the held ones.
  return "Chasing";
}

engine::Object* Enemy::CurrentTarget() const {
  if (_currentState && _currentState == _enemyAttackState.get()) return _targetToAttack.Get();
  if (_currentState && _enemyChasingState && _currentState == _enemyChasingState.get()) return _enemyChasingState->Target();
  return nullptr;
}

void Enemy::TraceState() const {
  engine::Trace& trace = GetEngine().GetTrace();
  if (!trace.On()) return;
  nlohmann::ordered_json fields{{"object", GetObject().Name()}, {"state", StateName()}};
  // The trace leaves the key out when there is no target, where DumpState writes it as null.
  if (const engine::Object* target = CurrentTarget()) fields["target"] = target->Name();
  trace.Write("enemy", fields);
}

void Enemy::DumpState(engine::DumpWriter& out) const {
  out.String("state", StateName());
  if (const engine::Object* target = CurrentTarget()) {
    out.String("target", target->Name());
  } else {
    out.Null("target");
  }
  out.Bool("dead", _isDead);
}

}  // namespace game
