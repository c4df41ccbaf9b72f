#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangle geometry on the CPU: positions, normals and one index list per submesh (one
// material each). Front faces wind clockwise seen from outside. Code may rebuild a mesh in
// place any number of times (clear, vertices, triangles, normals); the renderer notices the
// change through Version() and uploads again.
class Mesh {
 public:
  struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 Centre() const { return (min + max) * 0.5f; }
    float Radius() const { return glm::length(max - min) * 0.5f; }
  };

  explicit Mesh(std::string name = {});
  // A copy shares no GPU buffers with its source.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  ~Mesh();

  const std::string& Name() const { return name_; }

  // Removes vertices, normals and every triangle; the submesh count stays.
  void Clear();

  // Replaces the positions. Normals are resized to match (new ones point up until set or
  // recalculated); a submesh whose triangles would reach past the new vertices is emptied,
  // so a mesh never refers to vertices it no longer has.
  void SetVertices(std::span<const Vec3> vertices);
  // False, changing nothing, when the count differs from the vertex count.
  bool SetNormals(std::span<const Vec3> normals);
  // Three indices per triangle. False, leaving that submesh empty, when the count is not a
  // multiple of three, an index is not below the vertex count, or the submesh does not exist.
  bool SetTriangles(std::span<const std::uint32_t> indices, int submesh = 0);
  // At least one; new submeshes start empty, dropped ones take their triangles with them.
  void SetSubmeshCount(int count);
  // Each vertex's normal becomes the area-weighted sum of its triangles' face normals; a
  // vertex in no triangle points up.
  void RecalculateNormals();

  // Hint that the mesh is rebuilt often, so its GPU buffers are made for streaming.
  void SetDynamic(bool dynamic) { dynamic_ = dynamic; }
  bool IsDynamic() const { return dynamic_; }

  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  int SubmeshCount() const { return static_cast<int>(submeshes_.size()); }
  std::span<const Vec3> Vertices() const { return vertices_; }
  std::span<const Vec3> Normals() const { return normals_; }
  // The indices of one submesh; empty for a submesh that does not exist.
  std::span<const std::uint32_t> Triangles(int submesh = 0) const;
  // All indices, submesh after submesh; a submesh's part starts at IndexStart(submesh).
  std::span<const std::uint32_t> AllIndices() const { return indices_; }
  int IndexStart(int submesh) const;
  int IndexCount(int submesh) const;
  const Bounds& GetBounds() const { return bounds_; }

  // Changes with every edit of the geometry.
  std::uint64_t Version() const { return version_; }

  // The renderer's record of this mesh's GPU buffers; opaque outside the renderer.
  struct GpuLink;

 private:
  friend class Renderer;

  struct Range {
    int start = 0;
    int count = 0;
  };

  void Changed();
  void UpdateBounds();

  std::string name_;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<std::uint32_t> indices_;
  std::vector<Range> submeshes_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
  bool dynamic_ = false;
  mutable std::shared_ptr<GpuLink> gpu_;
};

}  // namespace engine
