#pragma once
// A baked navigation mesh: where agents can walk.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/DebugGeometry.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

class NavMesh {
 public:
  // How far around a point NearestPoint looks by default, half extents in metres.
  static constexpr Vec3 kSearchExtents{5.0f, 5.0f, 5.0f};

  // Bakes source with settings; on failure returns nullptr and says why in error.
  static std::unique_ptr<NavMesh> Bake(const NavMeshSource& source, const NavMeshSettings& settings,
                                       std::string& error);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshSettings& Settings() const;
  int PolygonCount() const;
  // The closest point on the mesh within halfExtents of point.
  std::optional<Vec3> NearestPoint(Vec3 point, Vec3 halfExtents = kSearchExtents) const;
  // A walkable polygon of the mesh; 0 is none.
  using PolygonRef = std::uint64_t;
  // The walkable polygon nearest point within halfExtents, 0 when there is none.
  PolygonRef NearestPolygon(Vec3 point, Vec3 halfExtents = kSearchExtents) const;
  // Adds to region every polygon one can walk to from `from` (itself included), polygon by
  // neighbouring polygon; returns whether the region grew.
  bool Spread(PolygonRef from, std::set<PolygonRef>& region) const;

  // Appends the walkable surface as triangles and its borders as lines.
  void DebugDraw(DebugGeometry& out) const;

  struct Impl;

 private:
  friend class NavCrowd;
  explicit NavMesh(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
