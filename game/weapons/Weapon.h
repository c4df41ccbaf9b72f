#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/level/IInteractable.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Collider;
}

namespace game {

class Enemy;
class PlayerAnimations;
class PlayerMovement;
class PlayerWeapons;

// A weapon: lying in the level until the hero walks into it, then carried in the hero's hand
// or among its spares. Each use takes one of its uses; the hero's attack clip for its type,
// shortened by the divisor, is the cooldown between two uses.
class Weapon : public engine::Component, public IInteractable {
 public:
  // Every weapon type shares these fields; the subclasses add none.
  template <class T>
  static void Describe(engine::Fields<T>& f) {
    f.Field("_useAmount", &Weapon::_useAmount)
        .Field("_radius", &Weapon::_radius)
        .Field("_localPositionInHand", &Weapon::_localPositionInHand)
        .Field("_localRotationInHand", &Weapon::_localRotationInHand)
        .Field("_weaponType", &Weapon::_weaponType)
        .Field("_decreaseAnimationLength", &Weapon::_decreaseAnimationLength);
  }

  void Construct(PlayerMovement& playerMovement);

  WeaponType GetWeaponType() const { return _weaponType; }
  float Cooldown() const { return _cooldown; }
  engine::Vec3 LocalRotationInHand() const { return _localRotationInHand; }
  engine::Vec3 LocalPositionInHand() const { return _localPositionInHand; }
  int UseAmount() const { return _useAmount; }
  int Radius() const { return _radius; }

  // The hero touched the weapon: it can no longer be picked up and joins the hero's weapons.
  void Interact() override;
  virtual void Use(Enemy& target);
  void AddAmmo(int amount);
  void DisableWeaponCollider();

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnStart() override;

 protected:
  engine::Handle<PlayerWeapons> _playerWeapons;
  int _useAmount = 1;
  int _radius = 1;
  engine::Vec3 _localPositionInHand{0.0f};
  // Euler degrees.
  engine::Vec3 _localRotationInHand{0.0f};
  WeaponType _weaponType = WeaponType::Knife;
  float _decreaseAnimationLength = 1.0f;
  engine::Handle<engine::Collider> _collider;
  engine::Handle<PlayerAnimations> _playerAnimations;
  float _cooldown = 0.0f;
};

}  // namespace game
