/*
 * Loads the table of upgrade prices and refuses one that does not fit the weapons table. The
 * throwing Load does the checks, prices before length, and stops at the first fault; the other
 * overload runs it inside FieldCheck's Attempt.
 */
#include "game/shop/UpgradeSO.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/scene/FieldCheck.h"
#include "game/weapons/WeaponUnlockInfo.h"

namespace game {

UpgradeSO UpgradeSO::Load(const engine::Assets& assets, const WeaponUnlockInfo& weapons) {
  auto table = assets.LoadData<UpgradeSO>(kAssetName);
  const std::string file = assets.PathOf("data/" + std::string(kAssetName) + ".json").string();
  // A price of 0 passes, which makes that step free.
  for (std::size_t i = 0; i < table.Cost.size(); ++i)
    if (table.Cost[i] < 0)
      throw engine::LoadError(file + ": Cost[" + std::to_string(i) + "]: a price is 0 or more, got " +
                              std::to_string(table.Cost[i]));
  if (weapons.WeaponInfo.empty()) return table;
  // Takes the last row, not the highest unlock level, so the check relies on the rows standing in
  // unlock order.
  const WeaponInfo& last = weapons.WeaponInfo.back();
  // A last unlock at level 9 needs nine prices, Cost[0] to Cost[8], the last of which leads from 8
  // to 9.
  if (table.Cost.size() != static_cast<std::size_t>(last.UpgradeToUnlock)) {
    const std::string weaponsFile =
        assets.PathOf("data/" + std::string(WeaponUnlockInfo::kAssetName) + ".json").string();
    throw engine::LoadError(file + ": Cost: " + std::to_string(table.Cost.size()) + " steps, but " + weaponsFile +
                            " unlocks its last weapon, the " + std::string(NameOf(last.WeaponType)) + ", at " +
                            std::to_string(last.UpgradeToUnlock) + ": the steps end where the last weapon unlocks");
  }
  return table;
}

UpgradeSO UpgradeSO::Load(const engine::Assets& assets, const WeaponUnlockInfo& weapons, engine::FieldCheck& check,
                          std::string_view field) {
  return check.Attempt(field, [&] { return Load(assets, weapons); });
}

}  // namespace game
