#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/weapons/WeaponUnlockInfo.h"

namespace game {

class BuyWeaponButton;
class SpawnWeaponPoint;

// The level's weapon places: the SpawnWeaponPoints that are the direct children of its object,
// in child order. At the start, and again after every upgrade bought, it shows the weapons of
// every type the stored upgrade level has unlocked in the "Weapons" table; a weapon once shown
// is never hidden again.
class WeaponsSpawn : public engine::Component {
 public:
  void Construct(BuyWeaponButton& buyWeaponButton) { _buyWeaponButton = &buyWeaponButton; }

  // Shows the weapons of the points whose type a row of the table unlocks at the stored
  // upgrade level, rows in table order and points in child order, each point once.
  void CheckForSpawnWeapon();

  // Every child is a point, and the table reads: it is read here, as the level loads, so that a
  // fault in it refuses the level before anything runs.
  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  // "upgradeLevel", the stored upgrade level as last read (-1 before the first check).
  void DumpState(engine::DumpWriter& out) const override;

 private:
  std::vector<engine::Handle<SpawnWeaponPoint>> _allPoints;
  int _upgradeIndex = -1;
  BuyWeaponButton* _buyWeaponButton = nullptr;
  WeaponUnlockInfo _weaponUnlockInfo;
};

}  // namespace game
