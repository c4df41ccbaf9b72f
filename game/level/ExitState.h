#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/EnumNames.h"

namespace game {

// The level's objective, carried by its exit: the exit is open from the start, once every
// prisoner is saved, or once every guard is killed.
enum class ExitState : std::int32_t {
  Open = 0,
  Prisoners = 1,
  Enemies = 2,
};

constexpr auto EnumNames(ExitState) {
  return std::array{std::pair{"Open", ExitState::Open}, std::pair{"Prisoners", ExitState::Prisoners},
                    std::pair{"Enemies", ExitState::Enemies}};
}

using engine::NameOf;

}  // namespace game
