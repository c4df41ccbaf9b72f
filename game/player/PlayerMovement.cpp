/*
 * Drives the hero's rigid body from the stick or the keys at each physics step and turns it along
 * its motion, unless a hug or an attack holds its rotation. Events from the disguise, the weapons
 * and the game flow set the flags and speeds that MovePlayer reads. A separate per-frame check
 * waits for the first input and starts the game. Game over and level completion both stop movement
 * through GameOver, and Revive resumes it.
 */
#include "game/player/PlayerMovement.h"

#include "engine/scene/Engine.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerDisguise.h"
#include "game/player/PlayerInput.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/Weapon.h"

namespace game {

void PlayerMovement::Construct(engine::FloatingJoystick& floatingJoystick) {
  _floatingJoystick = engine::HandleTo(&floatingJoystick);
}

void PlayerMovement::OnCreated() {
  _rigidbody = engine::HandleTo(GetComponent<engine::RigidBody>());
  _playerDisguise = engine::HandleTo(GetComponent<PlayerDisguise>());
  _playerWeapons = engine::HandleTo(GetComponent<PlayerWeapons>());
}

void PlayerMovement::OnEnabled() {
  if (PlayerDisguise* disguise = _playerDisguise.Get()) {
    WhileEnabled(disguise->OnHuggingWall.Subscribe(this, &PlayerMovement::SetupRotation));
    WhileEnabled(disguise->OnStopHuggingWall.Subscribe(this, &PlayerMovement::StopHugging));
    WhileEnabled(disguise->OnCrawling.Subscribe(this, &PlayerMovement::StartCrawling));
    WhileEnabled(disguise->OnStopCrawling.Subscribe(this, &PlayerMovement::StopCrawling));
  }
  if (PlayerWeapons* weapons = _playerWeapons.Get())
    WhileEnabled(weapons->OnWeaponUsed.Subscribe(this, &PlayerMovement::WeaponUsed));
  WhileEnabled(GameManager::OnGameOver.Subscribe(this, &PlayerMovement::GameOver));
  WhileEnabled(GameManager::OnLevelCompleted.Subscribe(this, &PlayerMovement::GameOver));
  WhileEnabled(GameManager::OnRevived.Subscribe(this, &PlayerMovement::Revive));
}

void PlayerMovement::OnStart() {
  // Kept because crawling and GameOver overwrite the working speeds; StopCrawling and Revive
  // restore them from here.
  _startSpeed = _speed;
  _startMinSpeed = _minSpeed;
  SubscribeMovement();
  _updateDis.Add(GetEngine().EveryUpdate().Subscribe([this] { CheckForMovement(); }));
}

void PlayerMovement::OnDestroyed() {
  // Both callbacks capture this, so they must end with the component.
  _physicsTickDis.Clear();
  _updateDis.Clear();
}

void PlayerMovement::CheckForMovement() {
  const engine::FloatingJoystick* joystick = _floatingJoystick.Get();
  const bool stickReleased = !joystick || (joystick->Horizontal() == 0.0f && joystick->Vertical() == 0.0f);
  if (stickReleased && !(glm::length(PlayerInput::Direction(GetEngine().GetInput())) > 0.0f)) return;
  GameManager::ChangeGameState(GameState::GameStarted);
  // Ends its own subscription, so the first input starts the game once and later input is not
  // checked here.
  _updateDis.Clear();
}

void PlayerMovement::MovePlayer() {
  engine::RigidBody* body = _rigidbody.Get();
  if (!body) return;
  const engine::Input& input = GetEngine().GetInput();

  // The stick's values are taken as they are, so a half-pushed stick gives half speed; the
  // keyboard always gives full speed.
  engine::Vec2 move{0.0f};
  const engine::FloatingJoystick* joystick = _floatingJoystick.Get();
  if (joystick && glm::length(joystick->Direction()) != 0.0f) {
    move = {joystick->Horizontal(), joystick->Vertical()};
  } else {
    // Normalised so that a diagonal is no faster than a single key: (1, 1) becomes about (0.71,
    // 0.71).
    const engine::Vec3 keys = engine::NormalizedOrZero(PlayerInput::Direction(input));
    move = {keys.x, keys.z};
  }
  const float k = PlayerInput::IsCrouchingButtonPressed(input) ? 0.5f : 1.0f;

  // The vertical speed is passed through unchanged so that falling continues. With both speeds
  // summing to 4, a stick at 0.5 along x gives 2, or 1 with Shift.
  const engine::Vec3 velocity{k * move.x * (_minSpeed + _speed), body->Velocity().y, k * move.y * (_speed + _minSpeed)};
  body->SetVelocity(velocity);

  // A hugging hero keeps its back to the wall, and an attacking one is turned by StartUsingWeapon;
  // turning along the motion would fight both.
  if (engine::SamePoint(velocity, engine::Vec3{0.0f}) || _isHugging || _isUsingWeapon) return;
  TurnToLookAlong({velocity.x * _rotationSpeed, 0.0f, velocity.z * _rotationSpeed});
}

void PlayerMovement::SetupRotation(engine::Vec3 normal) {
  engine::RigidBody* body = _rigidbody.Get();
  // A contact without a usable normal arrives as zero; the hero then keeps its facing but still
  // counts as hugging.
  if (body && engine::NormalizedOrZero(normal) != engine::Vec3{0.0f}) body->SetRotation(engine::LookRotation(normal));
  _isHugging = true;
}

void PlayerMovement::StopHugging() { _isHugging = false; }

void PlayerMovement::StartCrawling() { _speed = _crawlingSpeed; }

void PlayerMovement::StopCrawling() { _speed = _startSpeed; }

void PlayerMovement::WeaponUsed(Weapon& weapon, Enemy& target) {
  // The routine runs on over later frames, so it gets a handle to the enemy rather than a
  // reference.
  StartRoutine(StartUsingWeapon(weapon.Cooldown(), engine::HandleTo(&target)));
}

// A target that is gone stops the turning, not the weapon's cooldown.
engine::Routine PlayerMovement::StartUsingWeapon(float cooldown, engine::Handle<Enemy> target) {
  _isUsingWeapon = true;
  float elapsed = 0.0f;
  // The elapsed time is tested once a frame, so a cooldown of 1 with frames of 0.4 ends at 1.2
  // after three turns. A cooldown of 0 ends at once.
  while (elapsed < cooldown) {
    if (const Enemy* enemy = target.Get()) {
      const engine::Vec3 d = engine::NormalizedOrZero(enemy->GetTransform().Position() - GetTransform().Position());
      TurnToLookAlong({d.x * _rotationSpeed * 3.0f, 0.0f, d.z * _rotationSpeed * 3.0f});
    }
    co_await engine::NextFrame{};
    elapsed += GetEngine().GetTime().DeltaTime();
  }
  _isUsingWeapon = false;
}

void PlayerMovement::GameOver() {
  // Stops the steps before zeroing the velocity, so that no later step sets it again from held
  // input.
  _physicsTickDis.Clear();
  _minSpeed = 0.0f;
  _speed = 0.0f;
  if (engine::RigidBody* body = _rigidbody.Get()) body->SetVelocity(engine::Vec3{0.0f});
}

void PlayerMovement::Revive() {
  // Relies on GameOver having emptied the set; a second subscription beside a live one would run
  // MovePlayer twice a step.
  SubscribeMovement();
  _speed = _startSpeed;
  _minSpeed = _startMinSpeed;
}

void PlayerMovement::SubscribeMovement() {
  _physicsTickDis.Add(GetEngine().EveryPhysicsStep().Subscribe([this] { MovePlayer(); }));
}

void PlayerMovement::TurnToLookAlong(engine::Vec3 look) {
  // A zero vector gives no direction to face, as when the hero only falls, so the rotation is left
  // as it is.
  if (engine::NormalizedOrZero(look) == engine::Vec3{0.0f}) return;
  if (engine::RigidBody* body = _rigidbody.Get()) body->MoveRotation(engine::LookRotation(look));
}

}  // namespace game
