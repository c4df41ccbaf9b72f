#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/StaticBoxGrid.h"

namespace engine {

// One ray of a fan (PhysicsWorld::CastFan): its direction goes in, where it ended comes out.
struct FanRay {
  Vec3 direction{0.0f};
  bool met = false;       // it met something within the fan's length
  float distance = 0.0f;  // metres to what it met
  Vec3 point{0.0f};       // world: where it met it
};

// What the fans cast from one point keep between casts (PhysicsWorld::CastFan): the static
// boxes their rays may meet, gathered again only when the point, the length, the mask or the
// static world change. Kept by its caster (a guard's view fan), reused from one fan to the
// next, so that it allocates nothing once warm.
class RayFan {
 private:
  friend class PhysicsWorld;

  Vec3 origin_{0.0f};
  float reach_ = -1.0f;
  std::uint32_t mask_ = 0;
  std::uint64_t version_ = 0;
  std::vector<StaticBoxGrid::Candidate> boxes_;
};

}  // namespace engine
