#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "game/weapons/WeaponType.h"

namespace game {

class Weapon;

// A place in a level where a weapon may lie: the designer puts one weapon of the point's type
// under it. The weapon is out of sight and out of reach from the moment the level loads until
// the level's WeaponsSpawn shows it, once the stored upgrade level unlocks its type.
class SpawnWeaponPoint : public engine::Component {
 public:
  static void Describe(engine::Fields<SpawnWeaponPoint>& f) { f.Field("WeaponType", &SpawnWeaponPoint::WeaponType); }

  game::WeaponType WeaponType = game::WeaponType::Knife;

  bool IsSpawned() const { return _isSpawned; }
  // Shows the point's weapon, once: a weapon the hero has since picked up is the hero's.
  void EnableGun();
  // Whether the point's weapon lies here and shows: spawned and not yet picked up.
  bool Showing() const;

  // A point holds exactly one weapon, of its own type, and stands directly under a WeaponsSpawn.
  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  // "weaponType", "spawned", and "showing" (the weapon lies here and shows).
  void DumpState(engine::DumpWriter& out) const override;

 private:
  bool _isSpawned = false;
  engine::Handle<Weapon> _weaponInPoint;
};

}  // namespace game
