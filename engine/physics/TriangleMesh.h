#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangles for a MeshCollider, an asset by name; counter-clockwise seen from outside.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

}  // namespace engine
