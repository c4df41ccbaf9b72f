#pragma once

#include <string_view>
#include <vector>

#include "game/weapons/WeaponInfo.h"

namespace engine {
class Assets;
class FieldCheck;
}  // namespace engine

namespace game {

// The "Weapons" data asset: from which upgrade level each weapon type is available, one row a
// weapon in the order of the weapon bar's slots. The weapon pickups of a level, the upgrade
// button and the weapon bar all read it.
struct WeaponUnlockInfo {
  static constexpr std::string_view kAssetName = "Weapons";

  std::vector<game::WeaponInfo> WeaponInfo;

  template <class V>
  static void Members(V& v) {
    v("WeaponInfo", &WeaponUnlockInfo::WeaponInfo);
  }

  // Reads data/Weapons.json. Beyond what the record itself refuses (a missing file, an unknown
  // key or weapon type, a number that is not a whole one), a table with no row and a row whose
  // UpgradeToUnlock is below 0 are LoadErrors naming the file and the row.
  static WeaponUnlockInfo Load(const engine::Assets& assets);
  // The same for a component's check as its level loads: a fault in the table is reported on
  // field, and the table comes back empty.
  static WeaponUnlockInfo Load(const engine::Assets& assets, engine::FieldCheck& check, std::string_view field);
};

}  // namespace game
