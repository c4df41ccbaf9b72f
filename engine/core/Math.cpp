/*
 * Converts between Euler angles, yaws, directions and quaternions, and steps values towards a
 * target. ToEuler relies on the multiplication order in FromEuler, so the two must change
 * together. YawOf and DirectionFromYaw likewise share one convention: x is the sine of the yaw and
 * z its cosine.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

Quat FromEuler(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0.0f) w += 360.0f;
  // Adding 360 to a tiny negative such as -0.000001 rounds to 360 itself, which this brings back
  // to 0.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}
}  // namespace

Vec3 ToEuler(Quat q) {
  // Inverse of Y * X * Z: read the rotated basis.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // In Y * X * Z this element is -sin x; rounding can push it just past 1, where asin would give
  // NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90 degrees, y and z turn about the same axis, so z stays 0 and y takes the
    // whole turn: (90, 30, 10) comes back as about (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat FromYaw(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

float YawOf(Vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

Vec3 DirectionFromYaw(float degrees) {
  const float r = glm::radians(degrees);
  return {std::sin(r), 0.0f, std::cos(r)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = NormalizedOrZero(forward);
  if (f == Vec3{0.0f}) return Quat{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 r = glm::cross(up, f);
  // The cross product vanishes when forward is parallel to up; looking straight up with the
  // default up gives r = (-1, 0, 0) here.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(kForward, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
  // acos in its domain.
  const float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
  const float angle = glm::degrees(2.0f * std::acos(dot));
  if (angle <= maxDegrees || angle == 0.0f) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

float AngleBetween(Vec3 a, Vec3 b) {
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}

}  // namespace engine
