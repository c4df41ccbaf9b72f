#pragma once
// The hero's weapons strike only a guard in plain view; this is what plain view means.

#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game {

// A ray from one unit above aPosition towards bPosition, one unit longer than the distance
// between them, against layerMask: there is a view when the first collider it meets belongs
// to an object carrying a T. Whatever on the mask comes first, a wall or anything else, makes
// it false; so does meeting nothing, and so do two positions that coincide (no direction).
// The physics system comes first because the engine keeps no global world.
template <class T>
class HasDirectView {
 public:
  HasDirectView() = delete;

  static bool HasView(const engine::Physics& physics, engine::Vec3 aPosition, engine::Vec3 bPosition,
                      engine::LayerMask layerMask) {
    const engine::Vec3 origin = aPosition + engine::kUp;
    const engine::Vec3 v = bPosition - aPosition;
    const std::optional<engine::RaycastHit> hit = physics.Raycast(origin, v, glm::length(v) + 1.0f, layerMask);
    return hit && hit->collider->GetObject().template GetComponent<T>() != nullptr;
  }
};

}  // namespace game
