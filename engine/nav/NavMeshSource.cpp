/*
 * Collects world-space triangles for baking in three parallel lists: vertex coordinates as flat
 * floats, three indices per triangle and one surface per triangle. AddBox builds its faces and
 * goes through AddTriangles, which adds a whole batch or nothing.
 */
#include "engine/nav/NavMeshSource.h"

#include <cmath>

namespace engine {

bool NavMeshSource::AddTriangles(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices,
                                 const Mat4& toWorld, NavSurface surface) {
  if (indices.size() % 3 != 0) return false;
  for (std::uint32_t index : indices) {
    if (index >= vertices.size()) return false;
  }
  const std::size_t firstVertex = vertices_.size();
  for (const Vec3& v : vertices) {
    const Vec3 world = Vec3(toWorld * Vec4(v, 1.0f));
    if (!std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z)) {
      // Indices and surfaces are not touched until all vertices have passed, so cutting the
      // vertices back restores the source fully.
      vertices_.resize(firstVertex);
      return false;
    }
    vertices_.insert(vertices_.end(), {world.x, world.y, world.z});
  }
  // vertices_ counts floats: with 24 stored, base is 8 and the batch's index 2 becomes 10.
  const int base = static_cast<int>(firstVertex / 3);
  // A mirroring transform turns the winding over; turn it back so that up stays up.
  const bool flip = glm::determinant(glm::mat3(toWorld)) < 0.0f;
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    indices_.push_back(base + static_cast<int>(indices[i]));
    indices_.push_back(base + static_cast<int>(indices[flip ? i + 2 : i + 1]));
    indices_.push_back(base + static_cast<int>(indices[flip ? i + 1 : i + 2]));
  }
  surfaces_.insert(surfaces_.end(), indices.size() / 3, surface);
  return true;
}

void NavMeshSource::AddBox(const Mat4& toWorld, Vec3 centre, Vec3 size, NavSurface surface) {
  // A negative size would swap corners along that axis and could turn the faces inward; abs gives
  // the same box as the positive size.
  const Vec3 h = glm::abs(size) * 0.5f;
  const Vec3 corners[8] = {
      centre + Vec3{-h.x, -h.y, -h.z}, centre + Vec3{h.x, -h.y, -h.z}, centre + Vec3{h.x, h.y, -h.z},
      centre + Vec3{-h.x, h.y, -h.z},  centre + Vec3{-h.x, -h.y, h.z}, centre + Vec3{h.x, -h.y, h.z},
      centre + Vec3{h.x, h.y, h.z},    centre + Vec3{-h.x, h.y, h.z},
  };
  // Two triangles per face, wound like the engine's meshes.
  static constexpr std::uint32_t kFaces[] = {
      0, 3, 2, 0, 2, 1,  // -z
      4, 5, 6, 4, 6, 7,  // +z
      0, 4, 7, 0, 7, 3,  // -x
      1, 2, 6, 1, 6, 5,  // +x
      0, 1, 5, 0, 5, 4,  // -y
      3, 7, 6, 3, 6, 2,  // +y
  };
  AddTriangles(corners, kFaces, toWorld, surface);
}

void NavMeshSource::Clear() {
  vertices_.clear();
  indices_.clear();
  surfaces_.clear();
}

}  // namespace engine
