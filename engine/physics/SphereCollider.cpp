/*
 * A sphere collider whose one radius gives both its unscaled local bounds and its scaled physics
 * shape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::Describe(Fields<SphereCollider>& f) {
  DescribeCollider(f);
  f.Field("_radius", &SphereCollider::_radius);
}

void SphereCollider::CheckFields(FieldCheck& check) {
  CheckMaterial(check);
  if (!(_radius > 0.0f)) check.Fail("_radius", "must be above 0");
}

void SphereCollider::LocalBounds(Vec3& centre, Vec3& size) const {
  centre = _center;
  size = Vec3{2.0f * _radius};
}

std::optional<ColliderShape> SphereCollider::ShapeAt(Vec3 scale) const {
  // Mirrored axes count by size: radius 0.5 under scale (1, -3, 2) becomes 1.5.
  const Vec3 s = glm::abs(scale);
  return SphereShape{_radius * std::max({s.x, s.y, s.z})};
}

}  // namespace engine
