#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Hash.h"

namespace engine {
class Animator;
}

namespace game {

// The animator parameters every animated object of the game uses, by the engine's hash of the
// name. No component sets a parameter by its name string. The names are the contract with the
// animator controllers: a controller reacts to the game through parameters of these names.
class Animations {
 public:
  Animations() = delete;

  static constexpr std::int32_t Walk = engine::HashName("Walk");
  static constexpr std::int32_t Idle = engine::HashName("Idle");
  static constexpr std::int32_t Run = engine::HashName("Run");
  static constexpr std::int32_t Attack = engine::HashName("Attack");
  static constexpr std::int32_t Crawl = engine::HashName("Crawl");
  static constexpr std::int32_t Hide = engine::HashName("Hide");
  static constexpr std::int32_t Speed = engine::HashName("Speed");
  static constexpr std::int32_t Direction = engine::HashName("Direction");
  static constexpr std::int32_t Multiplier = engine::HashName("Multiplier");
  static constexpr std::int32_t Detection = engine::HashName("Detection");
  static constexpr std::int32_t Detected = engine::HashName("Detected");
  static constexpr std::int32_t GameOver = engine::HashName("GameOver");
  static constexpr std::int32_t Open = engine::HashName("Open");
  static constexpr std::int32_t Close = engine::HashName("Close");
  static constexpr std::int32_t Pistol = engine::HashName("Pistol");
  static constexpr std::int32_t Rifle = engine::HashName("Rifle");
  static constexpr std::int32_t Knife = engine::HashName("Knife");
  static constexpr std::int32_t PistolShot = engine::HashName("PistolShot");
  static constexpr std::int32_t RifleShot = engine::HashName("RifleShot");
  static constexpr std::int32_t Revive = engine::HashName("Revive");
  static constexpr std::int32_t Locked = engine::HashName("Locked");

  // Seconds of the first clip of the animator's controller, in the controller's clip order,
  // named exactly animationName; 0 when none is.
  static float GetAnimationTime(const engine::Animator& animator, std::string_view animationName);
};

}  // namespace game
