/*
 * Describes and checks a capsule's dimensions and derives two things from them: an unscaled box
 * for baking and a scaled shape for physics.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
  DescribeCollider(f);
  f.Field("_radius", &CapsuleCollider::_radius)
      .Field("_height", &CapsuleCollider::_height)
      .Field("_direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::CheckFields(FieldCheck& check) {
  CheckMaterial(check);
  if (!(_radius > 0.0f)) check.Fail("_radius", "must be above 0");
  if (!(_height >= 0.0f)) check.Fail("_height", "must be 0 or more");
}

void CapsuleCollider::LocalBounds(Vec3& centre, Vec3& size) const {
  centre = _center;
  size = Vec3{2.0f * _radius};
  // Height 0.6 with radius 0.5 gives 1.0 here, the sphere's diameter.
  size[static_cast<int>(_direction)] = std::max(_height, 2.0f * _radius);
}

std::optional<ColliderShape> CapsuleCollider::ShapeAt(Vec3 scale) const {
  const int axis = static_cast<int>(_direction);
  const Vec3 s = glm::abs(scale);
  // For Y these are Z and X: scale (2, 3, 1) turns radius 0.5 and height 2 into 1 and 6.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  return CapsuleShape{_radius * across, _height * s[axis], axis};
}

}  // namespace engine
