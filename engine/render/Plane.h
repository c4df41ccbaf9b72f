#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

// A plane as the points p with Dot(normal, p) + distance = 0. The side the normal points to
// is the plane's front: points there have a positive signed distance.
struct Plane {
  Vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
  float distance = 0.0f;          // signed offset from the origin along -normal, world units

  // A plane through a point, facing along a normal (normalised here; a zero normal gives +Y).
  static Plane FromPointNormal(Vec3 point, Vec3 normal);

  float GetDistanceToPoint(Vec3 point) const { return glm::dot(normal, point) + distance; }

  // Distance along a ray (unit direction) to where it meets the plane. Nothing when the ray is
  // parallel to the plane or meets it only behind its origin (distance not above 0).
  std::optional<float> Raycast(Vec3 origin, Vec3 direction) const;
};

}  // namespace engine
