#pragma once
// The pose names a clip may give (its "pose"), as the ids the animator's pose samples carry, for
// the components that shape simple models from them (PoseRig, PoseLimb). docs/animation.md
// lists what each pose looks like.

#include <cstdint>

#include "engine/core/Hash.h"

namespace engine::poses {

inline constexpr std::int32_t kIdle = HashName("idle");
inline constexpr std::int32_t kWalk = HashName("walk");
inline constexpr std::int32_t kRun = HashName("run");
inline constexpr std::int32_t kCrouch = HashName("crouch");
inline constexpr std::int32_t kCrawl = HashName("crawl");
inline constexpr std::int32_t kHug = HashName("hug");
inline constexpr std::int32_t kHugLeft = HashName("hug_left");
inline constexpr std::int32_t kHugRight = HashName("hug_right");
inline constexpr std::int32_t kAttack = HashName("attack");
inline constexpr std::int32_t kShoot = HashName("shoot");
inline constexpr std::int32_t kFall = HashName("fall");
inline constexpr std::int32_t kLook = HashName("look");

// A full turn in radians: pose shapes are cycles over their clip's phase.
inline constexpr float kTau = 6.2831853f;

}  // namespace engine::poses
