/*
 * Describes and checks a box's edge lengths, gives them unscaled as the local bounds, and
 * multiplies them by the object's scale, axis by axis, for the physics shape.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::Describe(Fields<BoxCollider>& f) {
  DescribeCollider(f);
  f.Field("_size", &BoxCollider::_size);
}

void BoxCollider::CheckFields(FieldCheck& check) {
  CheckMaterial(check);
  if (!(_size.x > 0.0f && _size.y > 0.0f && _size.z > 0.0f)) check.Fail("_size", "every edge must be above 0");
}

void BoxCollider::LocalBounds(Vec3& centre, Vec3& size) const {
  centre = _center;
  size = _size;
}

std::optional<ColliderShape> BoxCollider::ShapeAt(Vec3 scale) const { return BoxShape{_size * scale}; }

}  // namespace engine
