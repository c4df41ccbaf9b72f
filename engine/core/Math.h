#pragma once
// The game's vector conventions on top of glm.
// World axes: +X right, +Y up, +Z forward. Yaw is degrees about +Y, 0 along +Z, 90 along +X.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

// Two points count as equal when the squared length of their difference is below this.
inline constexpr float kEqualPointsSqr = 9.9999994e-11f;
// A vector shorter than this normalises to zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;

inline bool SamePoint(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < kEqualPointsSqr;
}

// Two rotations count as equal when their quaternions (up to sign) differ by less than this
// in every component: what survives a round trip through a physics library's matrices.
inline bool SameRotation(Quat a, Quat b) {
  if (glm::dot(a, b) < 0.0f) b = -b;
  constexpr float kTolerance = 1e-6f;
  return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance && std::abs(a.z - b.z) < kTolerance &&
         std::abs(a.w - b.w) < kTolerance;
}

inline Vec3 NormalizedOrZero(Vec3 v) {
  const float len = glm::length(v);
  return len > kNormalizeEpsilon ? v / len : Vec3{0.0f};
}

inline Vec2 NormalizedOrZero(Vec2 v) {
  const float len = glm::length(v);
  return len > kNormalizeEpsilon ? v / len : Vec2{0.0f};
}

// Rounds to the nearest integer, ties to the even one.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last).
Quat FromEuler(Vec3 degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of FromEuler.
Vec3 ToEuler(Quat q);

// Rotation about +Y by a yaw in degrees.
Quat FromYaw(float degrees);
// Yaw in degrees of a direction on the floor plane, in (-180, 180].
float YawOf(Vec3 direction);
// Unit direction on the floor plane for a yaw in degrees.
Vec3 DirectionFromYaw(float degrees);

// Rotation that looks along forward with up as close to +Y as possible.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Moves current towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

// Turns from one rotation towards another by at most maxDegrees.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// Angle in degrees between two directions, in [0, 180].
float AngleBetween(Vec3 a, Vec3 b);

}  // namespace engine
