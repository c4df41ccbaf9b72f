#pragma once

#include <cstdint>

namespace game {

// The hero's stance for the weapon in hand; the knife is held in the NoWeapon stance.
enum class WeaponAnimationState : std::int32_t {
  NoWeapon = 0,
  Pistol = 1,
  Rifle = 2,
};

}  // namespace game
