#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Subscription.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/ui/FloatingJoystick.h"

namespace game {

class Enemy;
class PlayerDisguise;
class PlayerWeapons;
class Weapon;

// Drives the hero's body from the on-screen joystick, with the keyboard as a second input: it
// faces the way it moves, faces its target while a weapon is used, keeps its back to a wall
// while hugging, slows down while crawling, and raises GameStarted at the first input.
class PlayerMovement : public engine::Component {
 public:
  static void Describe(engine::Fields<PlayerMovement>& f) {
    f.Field("_speed", &PlayerMovement::_speed)
        .Field("_rotationSpeed", &PlayerMovement::_rotationSpeed)
        .Field("_minSpeed", &PlayerMovement::_minSpeed)
        .Field("_crawlingSpeed", &PlayerMovement::_crawlingSpeed);
  }

  void Construct(engine::FloatingJoystick& floatingJoystick);

  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void CheckForMovement();
  void MovePlayer();

  void SetupRotation(engine::Vec3 normal);
  void StopHugging();
  void StartCrawling();
  void StopCrawling();
  void WeaponUsed(Weapon& weapon, Enemy& target);
  engine::Routine StartUsingWeapon(float cooldown, engine::Handle<Enemy> target);
  void GameOver();
  void Revive();

  void SubscribeMovement();
  // Turns the body through the physics step's kinematic rotation; a zero look direction
  // leaves the facing as it is.
  void TurnToLookAlong(engine::Vec3 look);

  engine::Handle<engine::RigidBody> _rigidbody;
  engine::Handle<engine::FloatingJoystick> _floatingJoystick;
  float _speed = 4.0f;
  float _rotationSpeed = 1.0f;
  float _minSpeed = 0.0f;
  engine::Handle<PlayerDisguise> _playerDisguise;
  engine::Handle<PlayerWeapons> _playerWeapons;
  float _crawlingSpeed = 2.0f;
  float _startSpeed = 0.0f;
  float _startMinSpeed = 0.0f;
  bool _isHugging = false;
  bool _isUsingWeapon = false;
  engine::SubscriptionSet _physicsTickDis;
  engine::SubscriptionSet _updateDis;
};

}  // namespace game
