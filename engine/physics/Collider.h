#pragma once

#include <cstdint>
#include <optional>

#include "engine/physics/ColliderSettings.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/scene/Component.h"

namespace engine {

class Physics;
class RigidBody;

// A shape in the physics world, on its object's layer. It moves with the nearest RigidBody
// on its object or above it; without one it is static, and follows its object when code
// moves it. The object's scale, as it is when the collider is switched on, sizes the shape.
class Collider : public Component {
 public:
  bool IsTrigger() const { return _isTrigger; }
  void SetTrigger(bool isTrigger);
  Vec3 Center() const { return _center; }
  void SetCenter(Vec3 center);
  // The body this collider moves with, or none.
  RigidBody* AttachedRigidbody() const;

  // The box around the shape in its object's frame (for navmesh baking).
  virtual void LocalBounds(Vec3& centre, Vec3& size) const = 0;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  ColliderId Id() const { return id_; }

 protected:
  // The shape at the object's world scale; none when the collider has nothing to stand for.
  virtual std::optional<ColliderShape> ShapeAt(Vec3 scale) const = 0;

  template <class T>
  static void DescribeCollider(Fields<T>& f) {
    f.template Field<bool>("_isTrigger", &T::_isTrigger)
        .template Field<Vec3>("_center", &T::_center)
        .template Field<float>("_friction", &T::_friction)
        .template Field<float>("_bounciness", &T::_bounciness);
  }
  void CheckMaterial(FieldCheck& check) const;

  bool _isTrigger = false;
  Vec3 _center{0.0f};     // in the object's frame
  float _friction = 0.6f;   // 0.., combined with the other side's by product
  float _bounciness = 0.0f; // 0..1

 private:
  friend class Physics;

  Physics* physics_ = nullptr;  // set once it joins a world
  ColliderId id_;
  std::uint32_t syncedVersion_ = 0;
  int syncedLayer_ = 0;
  Vec3 placedCentre_{0.0f};
  Quat placedRotation_{1, 0, 0, 0};
  int listIndex_ = -1;
};

}  // namespace engine
