#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

// The kinds of weapon the hero carries, at most one of each; stored as an integer.
enum class WeaponType : std::int32_t {
  Knife = 0,
  Pistol = 1,
  Rifle = 2,
};

constexpr auto EnumNames(WeaponType) {
  return std::array{std::pair{"Knife", WeaponType::Knife}, std::pair{"Pistol", WeaponType::Pistol},
                    std::pair{"Rifle", WeaponType::Rifle}};
}

// The type's name, empty for a value outside the three.
constexpr std::string_view NameOf(WeaponType type) {
  for (const auto& [name, value] : EnumNames(type))
    if (value == type) return name;
  return {};
}

}  // namespace game
