#pragma once

#include "game/weapons/WeaponType.h"

namespace game {

// One row of the weapons' unlock table: from which upgrade level a weapon type is available.
struct WeaponInfo {
  int UpgradeToUnlock = 0;
  game::WeaponType WeaponType = game::WeaponType::Knife;
};

}  // namespace game
