/*
 * Decides which weapon points of a level show their weapon. CheckFields loads the table, OnCreated
 * gathers the points, and CheckForSpawnWeapon then matches the two by type, at the start and on
 * each upgrade event while subscribed.
 */
#include "game/weapons/WeaponsSpawn.h"

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"
#include "game/flow/PlayerResources.h"
#include "game/shop/BuyWeaponButton.h"
#include "game/weapons/SpawnWeaponPoint.h"

namespace game {

void WeaponsSpawn::CheckFields(engine::FieldCheck& check) {
  _weaponUnlockInfo = WeaponUnlockInfo::Load(GetEngine().GetAssets(), check, "_weaponUnlockInfo");
  for (const engine::Transform* child : GetTransform().Children())
    if (!child->GetObject().GetComponent<SpawnWeaponPoint>())
      check.Fail("_allPoints", child->GetObject().Name() +
                                   " is no SpawnWeaponPoint: every child of the spawner is a place for a weapon");
}

void WeaponsSpawn::OnCreated() {
  for (const engine::Transform* child : GetTransform().Children())
    _allPoints.push_back(engine::HandleTo(child->GetObject().GetComponent<SpawnWeaponPoint>()));
}

void WeaponsSpawn::OnEnabled() {
  // Without a button there is no subscription, and the check in OnStart is the one that remains.
  if (_buyWeaponButton)
    WhileEnabled(_buyWeaponButton->OnWeaponUpgraded.Subscribe(this, &WeaponsSpawn::CheckForSpawnWeapon));
}

void WeaponsSpawn::OnStart() { CheckForSpawnWeapon(); }

void WeaponsSpawn::CheckForSpawnWeapon() {
  _upgradeIndex = PlayerResources::GetPlayerData().UpgradeLevel;
  for (const WeaponInfo& row : _weaponUnlockInfo.WeaponInfo) {
    // At level 1 a row of 0 or 1 passes and a row of 2 is skipped. The loop goes on after a skip
    // because rows are not sorted by level.
    if (_upgradeIndex < row.UpgradeToUnlock) continue;
    for (const auto& handle : _allPoints) {
      SpawnWeaponPoint* point = handle.Get();
      // IsSpawned keeps repeated checks, and a second unlocked row of the same type, from showing
      // a point twice.
      if (point && !point->IsSpawned() && point->WeaponType == row.WeaponType) point->EnableGun();
    }
  }
}

void WeaponsSpawn::DumpState(engine::DumpWriter& out) const { out.Int("upgradeLevel", _upgradeIndex); }

}  // namespace game
