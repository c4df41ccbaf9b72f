#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/EnumNames.h"

namespace game {

// The phases of one level, in the order a level usually goes through them.
enum class GameState : std::int32_t {
  Preporations = 0,
  GameStarted = 1,
  LevelCompleted = 2,
  Revive = 3,
  GameOver = 4,
};

constexpr auto EnumNames(GameState) {
  return std::array{
      std::pair{"Preporations", GameState::Preporations}, std::pair{"GameStarted", GameState::GameStarted},
      std::pair{"LevelCompleted", GameState::LevelCompleted}, std::pair{"Revive", GameState::Revive},
      std::pair{"GameOver", GameState::GameOver},
  };
}

using engine::NameOf;

}  // namespace game
