#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

struct BoxShape {
  Vec3 size{1.0f};  // full edge lengths, metres
};

struct SphereShape {
  float radius = 0.5f;  // metres
};

struct CapsuleShape {
  float radius = 0.5f;  // metres
  float height = 2.0f;  // end to end including both caps, metres; never below 2 × radius
  int axis = 1;         // 0 = X, 1 = Y, 2 = Z, in the collider's frame
};

// A static triangle mesh, solid from either side; the world copies the data.
struct MeshShape {
  std::span<const Vec3> vertices;
  std::span<const std::uint32_t> indices;  // three per triangle
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

struct ColliderSettings {
  ColliderShape shape = BoxShape{};
  // Placement of the shape: relative to its body when it has one, else in the world.
  Vec3 centre{0.0f};
  Quat rotation{1, 0, 0, 0};
  bool isTrigger = false;
  bool enabled = true;
  int layer = 0;                 // 0..31
  float friction = 0.6f;         // 0.. (combined by product)
  float restitution = 0.0f;      // 0..1
  std::uint64_t userData = 0;    // returned by PhysicsWorld::ColliderUserData, never read by the world
};

}  // namespace engine
