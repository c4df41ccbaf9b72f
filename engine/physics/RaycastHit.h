#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;

// What a ray met, in scene terms.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // the body the collider moves with, or none
};

}  // namespace engine
