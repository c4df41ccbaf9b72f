/*
 * Carries a weapon from lying in the level to being used by the hero. Construct keeps handles to
 * the hero's parts, OnCreated finds the collider, and OnStart works out the cooldown, which needs
 * the animations from Construct. Interact hands the weapon over to PlayerWeapons.
 */
#include "game/weapons/Weapon.h"

#include "engine/physics/Collider.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerMovement.h"
#include "game/weapons/Knife.h"
#include "game/weapons/PlayerWeapons.h"

namespace game {

void Weapon::Construct(PlayerMovement& playerMovement) {
  _playerWeapons = engine::HandleTo(playerMovement.GetComponent<PlayerWeapons>());
  // Nothing is active yet while the scene injects, so the look-up includes inactive objects.
  _playerAnimations = engine::HandleTo(playerMovement.GetComponentInChildren<PlayerAnimations>(true));
}

void Weapon::Interact() {
  // The collider goes off before the hand-over, so AddWeapon already gets a weapon that cannot be
  // touched again.
  DisableWeaponCollider();
  if (PlayerWeapons* playerWeapons = _playerWeapons.Get()) playerWeapons->AddWeapon(*this, false);
}

// The base version takes one use and leaves the target alone; the count is not held at 0 here.
void Weapon::Use(Enemy&) { --_useAmount; }

void Weapon::AddAmmo(int amount) { _useAmount += amount; }

void Weapon::DisableWeaponCollider() {
  if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
}

void Weapon::CheckFields(engine::FieldCheck& check) {
  if (_useAmount < 1) check.Fail("_useAmount", "must be at least 1: a weapon without uses never strikes");
  if (_radius < 1) check.Fail("_radius", "must be at least 1: the attack reaches that far");
  // Written as a negated comparison so that NaN fails too, which a test for <= 0 would let
  // through.
  if (!(_decreaseAnimationLength > 0.0f))
    check.Fail("_decreaseAnimationLength", "must be above 0: the attack clip's length is divided by it");
  const bool isKnife = dynamic_cast<const Knife*>(this) != nullptr;
  // Compares both ways: a Knife of another type fails, and so does another class with the type
  // Knife.
  if (isKnife != (_weaponType == WeaponType::Knife))
    check.Fail("_weaponType", isKnife ? "a Knife is of the type Knife" : "a knife is the Knife component, which kills at once");
  if (!GetComponentInChildren<engine::Collider>(true))
    check.Fail("_collider", "the weapon has no collider on its object or below to be picked up by");
}

void Weapon::OnCreated() { _collider = engine::HandleTo(GetComponentInChildren<engine::Collider>(true)); }

// A copy made without injection knows no animations: it has no cooldown.
void Weapon::OnStart() {
  const PlayerAnimations* animations = _playerAnimations.Get();
  // A clip time of 1.2 with a divisor of 2 gives a cooldown of 0.6.
  _cooldown = animations ? animations->GetAnimationTime(_weaponType) / _decreaseAnimationLength : 0.0f;
}

}  // namespace game
