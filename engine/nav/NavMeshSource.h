#pragma once
// The static geometry a navmesh is baked from, in world space.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavSurface : std::uint8_t {
  Walkable,  // floor: walkable where it faces up and is not too steep
  Obstacle,  // blocks, and is never walked on, not even its top
};

class NavMeshSource {
 public:
  // Triangles are wound as the engine's meshes are, cross(b - a, c - a) pointing outward
  // (clockwise seen from outside, our axes being left-handed): that is how a floor knows which
  // side is up. Returns false, adding nothing, when
  // an index is out of range, the index count is not a multiple of three, or a vertex is not
  // finite.
  bool AddTriangles(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices, const Mat4& toWorld,
                    NavSurface surface);
  // A box of the given size around centre in the frame toWorld.
  void AddBox(const Mat4& toWorld, Vec3 centre, Vec3 size, NavSurface surface);
  void Clear();

  bool Empty() const { return surfaces_.empty(); }
  const std::vector<float>& Vertices() const { return vertices_; }  // x, y, z per vertex
  const std::vector<int>& Indices() const { return indices_; }      // three per triangle
  const std::vector<NavSurface>& Surfaces() const { return surfaces_; }  // one per triangle

 private:
  std::vector<float> vertices_;
  std::vector<int> indices_;
  std::vector<NavSurface> surfaces_;
};

}  // namespace engine
