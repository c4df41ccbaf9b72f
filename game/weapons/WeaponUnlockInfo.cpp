/*
 * Loads the weapons' unlock table and turns away one that reads well but has no rows or a negative
 * level. The second Load runs the first inside a FieldCheck, so both apply the same rules.
 */
#include "game/weapons/WeaponUnlockInfo.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/scene/FieldCheck.h"

namespace game {

WeaponUnlockInfo WeaponUnlockInfo::Load(const engine::Assets& assets) {
  auto table = assets.LoadData<WeaponUnlockInfo>(kAssetName);
  const std::string file = assets.PathOf("data/" + std::string(kAssetName) + ".json").string();
  if (table.WeaponInfo.empty())
    throw engine::LoadError(file + ": WeaponInfo: the table lists no weapon, so no level could place one");
  // The first bad row ends the load, and the index in the message counts from 0.
  for (std::size_t i = 0; i < table.WeaponInfo.size(); ++i)
    if (table.WeaponInfo[i].UpgradeToUnlock < 0)
      throw engine::LoadError(file + ": WeaponInfo[" + std::to_string(i) +
                              "].UpgradeToUnlock: upgrade levels start at 0, got " +
                              std::to_string(table.WeaponInfo[i].UpgradeToUnlock));
  return table;
}

WeaponUnlockInfo WeaponUnlockInfo::Load(const engine::Assets& assets, engine::FieldCheck& check, std::string_view field) {
  return check.Attempt(field, [&] { return Load(assets); });
}

}  // namespace game
