#pragma once

#include <array>
#include <utility>

#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X, Y, Z };

constexpr auto EnumNames(CapsuleDirection) {
  return std::array{std::pair{"X", CapsuleDirection::X}, std::pair{"Y", CapsuleDirection::Y},
                    std::pair{"Z", CapsuleDirection::Z}};
}

class CapsuleCollider final : public Collider {
 public:
  static void Describe(Fields<CapsuleCollider>& f);
  void CheckFields(FieldCheck& check) override;

  float Radius() const { return _radius; }
  float Height() const { return _height; }
  CapsuleDirection Direction() const { return _direction; }
  void LocalBounds(Vec3& centre, Vec3& size) const override;

 protected:
  // The height scales with its own axis, the radius with the larger of the other two.
  std::optional<ColliderShape> ShapeAt(Vec3 scale) const override;

 private:
  float _radius = 0.5f;  // above 0
  float _height = 2.0f;  // end to end, caps included; a height below twice the radius makes a sphere
  CapsuleDirection _direction = CapsuleDirection::Y;
};

}  // namespace engine
