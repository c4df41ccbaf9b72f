#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

struct RayHit {
  Vec3 point{0.0f};   // world
  Vec3 normal{0.0f};  // unit, of the surface hit
  float distance = 0.0f;  // from the ray's origin, metres
  ColliderId collider;
  BodyId body;  // none for a static collider
};

}  // namespace engine
