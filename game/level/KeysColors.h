#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/EnumNames.h"

namespace game {

// The colours of keys and of the locks they open; a key opens the locks of its own colour.
enum class KeysColors : std::int32_t {
  Blue = 0,
  Green = 1,
  Pink = 2,
  Red = 3,
  Yellow = 4,
};

inline constexpr std::size_t kKeysColorsCount = 5;

constexpr auto EnumNames(KeysColors) {
  return std::array{std::pair{"Blue", KeysColors::Blue}, std::pair{"Green", KeysColors::Green},
                    std::pair{"Pink", KeysColors::Pink}, std::pair{"Red", KeysColors::Red},
                    std::pair{"Yellow", KeysColors::Yellow}};
}

using engine::NameOf;

// The colour's place in tables ordered like the enumeration.
constexpr std::size_t IndexOf(KeysColors color) { return static_cast<std::size_t>(color); }

}  // namespace game
