#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  static void Describe(Fields<BoxCollider>& f);
  void CheckFields(FieldCheck& check) override;

  Vec3 Size() const { return _size; }
  void LocalBounds(Vec3& centre, Vec3& size) const override;

 protected:
  std::optional<ColliderShape> ShapeAt(Vec3 scale) const override;

 private:
  Vec3 _size{1.0f};  // edge lengths in the object's frame, each above 0
};

}  // namespace engine
