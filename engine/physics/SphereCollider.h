#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  static void Describe(Fields<SphereCollider>& f);
  void CheckFields(FieldCheck& check) override;

  float Radius() const { return _radius; }
  void LocalBounds(Vec3& centre, Vec3& size) const override;

 protected:
  // Scaled by the largest axis of the object's scale: a sphere stays a sphere.
  std::optional<ColliderShape> ShapeAt(Vec3 scale) const override;

 private:
  float _radius = 0.5f;  // in the object's frame, above 0
};

}  // namespace engine
