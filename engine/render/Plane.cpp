#include "engine/render/Plane.h"

#include <cmath>

namespace engine {

Plane Plane::FromPointNormal(Vec3 point, Vec3 normal) {
  Vec3 n = NormalizedOrZero(normal);
  if (n == Vec3{0.0f}) n = kUp;
  return {n, -glm::dot(n, point)};
}

std::optional<float> Plane::Raycast(Vec3 origin, Vec3 direction) const {
  const float along = glm::dot(direction, normal);
  // Rays this close to parallel would meet the plane at a meaningless, huge distance.
  if (std::abs(along) < 1e-6f) return std::nullopt;
  const float enter = -GetDistanceToPoint(origin) / along;
  if (!(enter > 0.0f)) return std::nullopt;
  return enter;
}

}  // namespace engine
