#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Assets;
class FieldCheck;
}  // namespace engine

namespace game {

struct WeaponUnlockInfo;

// The "Cost" data asset: the price of every upgrade step. Cost[n] takes the upgrade level from
// n to n + 1, and the steps end where the last weapon of "Weapons" unlocks: a longer table would
// sell steps that unlock nothing, a shorter one would leave that weapon out of reach.
struct UpgradeSO {
  static constexpr std::string_view kAssetName = "Cost";

  std::vector<std::int32_t> Cost;

  template <class V>
  static void Members(V& v) {
    v("Cost", &UpgradeSO::Cost);
  }

  // Reads data/Cost.json. Beyond what the record itself refuses, a price below 0 and a number
  // of steps other than the last weapon's unlock level in weapons are LoadErrors naming the
  // files and the row. A weapons table with no row (its own fault) checks no length.
  static UpgradeSO Load(const engine::Assets& assets, const WeaponUnlockInfo& weapons);
  // The same for a component's check as its level loads: a fault is reported on field, and the
  // table comes back empty.
  static UpgradeSO Load(const engine::Assets& assets, const WeaponUnlockInfo& weapons, engine::FieldCheck& check,
                        std::string_view field);
};

}  // namespace game
