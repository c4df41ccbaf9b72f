#pragma once

#include <cstdint>

namespace game {

// The player's whole progress, copied by value. Every change of progress builds a changed
// copy and hands it to PlayerResources::SetupData.
struct PlayerData {
  // From 1; equals the scene index during the first pass through the levels.
  std::int32_t Level = 0;
  std::int32_t MoneyAmount = 0;
  // 0 sound on, anything else muted.
  std::int32_t SoundSwitcher = 0;
  // Weapon upgrades bought since the last wrap into the repeat range.
  std::int32_t UpgradeLevel = 0;

  // The stored form, members in this order.
  template <class V>
  static void Members(V& v) {
    v("Level", &PlayerData::Level);
    v("MoneyAmount", &PlayerData::MoneyAmount);
    v("SoundSwitcher", &PlayerData::SoundSwitcher);
    v("UpgradeLevel", &PlayerData::UpgradeLevel);
  }

  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace game
