#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

// Whether the first collider on mask that a ray from one unit above from towards to meets
// (the ray one unit longer than the distance) belongs to an object carrying a T. Whatever on
// mask is met first, a wall or anything else, makes it false.
template <class T>
bool HasDirectView(const Physics& physics, Vec3 from, Vec3 to, LayerMask mask) {
  const std::optional<RaycastHit> hit = physics.DirectViewHit(from, to, mask);
  return hit && hit->collider->GetObject().template GetComponent<T>() != nullptr;
}

}  // namespace engine
