/*
 * Keeps a mesh's vertices, normals and triangles consistent through every edit. All submeshes
 * share one index list, cut into back-to-back ranges in submesh order, so resizing one range
 * shifts those after it. Vertices must be set before normals and triangles, which are checked
 * against the vertex count. Each edit that takes effect raises the version, and the bounds follow
 * the vertices alone.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

Mesh::Mesh(std::string name) : name_(std::move(name)), submeshes_(1) {}

// Leaves out gpu_, so the copy starts without a link to the source's GPU buffers.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      vertices_(other.vertices_),
      normals_(other.normals_),
      indices_(other.indices_),
      submeshes_(other.submeshes_),
      bounds_(other.bounds_),
      version_(other.version_),
      dynamic_(other.dynamic_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  vertices_ = other.vertices_;
  normals_ = other.normals_;
  indices_ = other.indices_;
  submeshes_ = other.submeshes_;
  bounds_ = other.bounds_;
  dynamic_ = other.dynamic_;
  // The target keeps its own gpu_ and counts on from its own version. Taking over the source's
  // number could repeat one this mesh has already had, and the change would go unnoticed.
  Changed();
  return *this;
}

Mesh::~Mesh() = default;

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  indices_.clear();
  // Resets each range to start 0, count 0, which matches the emptied index list.
  for (Range& r : submeshes_) r = {};
  UpdateBounds();
  Changed();
}

void Mesh::SetVertices(std::span<const Vec3> vertices) {
  vertices_.assign(vertices.begin(), vertices.end());
  normals_.resize(vertices_.size(), kUp);
  const auto count = static_cast<std::uint32_t>(vertices_.size());
  for (int s = 0; s < SubmeshCount(); ++s) {
    // Fetched anew for each submesh, because emptying an earlier one moves the indices behind it.
    const auto tris = Triangles(s);
    if (std::any_of(tris.begin(), tris.end(), [count](std::uint32_t i) { return i >= count; })) {
      SetTriangles({}, s);
    }
  }
  UpdateBounds();
  Changed();
}

bool Mesh::SetNormals(std::span<const Vec3> normals) {
  if (normals.size() != vertices_.size()) return false;
  normals_.assign(normals.begin(), normals.end());
  Changed();
  return true;
}

bool Mesh::SetTriangles(std::span<const std::uint32_t> indices, int submesh) {
  if (submesh < 0 || submesh >= SubmeshCount()) return false;
  const auto count = static_cast<std::uint32_t>(vertices_.size());
  const bool valid = indices.size() % 3 == 0 &&
                     std::all_of(indices.begin(), indices.end(), [count](std::uint32_t i) { return i < count; });
  // Invalid input still replaces the old triangles, with nothing, so the version rises even when
  // the result is false.
  const std::span<const std::uint32_t> kept = valid ? indices : std::span<const std::uint32_t>{};

  Range& range = submeshes_[static_cast<std::size_t>(submesh)];
  const auto first = indices_.begin() + range.start;
  indices_.erase(first, first + range.count);
  // The position is worked out again because the erase invalidated first.
  indices_.insert(indices_.begin() + range.start, kept.begin(), kept.end());
  const int delta = static_cast<int>(kept.size()) - range.count;
  range.count = static_cast<int>(kept.size());
  // Closes or opens the gap for later submeshes. With ranges (0,6) and (6,3), giving submesh 0
  // three indices makes delta -3, and submesh 1 then starts at 3.
  for (std::size_t s = static_cast<std::size_t>(submesh) + 1; s < submeshes_.size(); ++s) submeshes_[s].start += delta;
  Changed();
  return valid;
}

void Mesh::SetSubmeshCount(int count) {
  count = std::max(count, 1);
  if (count < SubmeshCount()) {
    // The first dropped submesh marks the cut: going from (0,6), (6,3), (9,3) to one submesh keeps
    // 6 indices.
    indices_.resize(static_cast<std::size_t>(submeshes_[static_cast<std::size_t>(count)].start));
  }
  submeshes_.resize(static_cast<std::size_t>(count), Range{static_cast<int>(indices_.size()), 0});
  Changed();
}

void Mesh::RecalculateNormals() {
  std::fill(normals_.begin(), normals_.end(), Vec3{0.0f});
  // Runs over all submeshes at once, so a vertex shared between two of them is smoothed across
  // both. Each submesh holds whole triangles, so no step of three straddles a border.
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    // Unnormalised, the cross product weighs each face by its area.
    const Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += face;
    normals_[b] += face;
    normals_[c] += face;
  }
  for (Vec3& n : normals_) {
    const float len = glm::length(n);
    // The threshold also catches vertices whose face normals cancel out, where dividing would give
    // no usable direction.
    n = len > 1e-12f ? n / len : kUp;
  }
  Changed();
}

// The span looks straight into indices_, so it must not be kept across an edit of the triangles.
std::span<const std::uint32_t> Mesh::Triangles(int submesh) const {
  if (submesh < 0 || submesh >= SubmeshCount()) return {};
  const Range& r = submeshes_[static_cast<std::size_t>(submesh)];
  return std::span<const std::uint32_t>(indices_).subspan(static_cast<std::size_t>(r.start),
                                                          static_cast<std::size_t>(r.count));
}

int Mesh::IndexStart(int submesh) const {
  if (submesh < 0 || submesh >= SubmeshCount()) return 0;
  return submeshes_[static_cast<std::size_t>(submesh)].start;
}

int Mesh::IndexCount(int submesh) const {
  if (submesh < 0 || submesh >= SubmeshCount()) return 0;
  return submeshes_[static_cast<std::size_t>(submesh)].count;
}

void Mesh::Changed() { ++version_; }

void Mesh::UpdateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex, not from zero: for x from 3 to 5, a zero start would stretch the
  // box to 0..5.
  bounds_.min = bounds_.max = vertices_.front();
  for (const Vec3& v : vertices_) {
    bounds_.min = glm::min(bounds_.min, v);
    bounds_.max = glm::max(bounds_.max, v);
  }
}

}  // namespace engine
