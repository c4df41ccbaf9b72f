#pragma once
// What NavMesh and NavCrowd share of Detour. Internal to engine/nav.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavMesh.h"

namespace engine {

// Polygons carry this flag once baked; Recast leaves them at 0, which every filter rejects.
inline constexpr unsigned short kWalkableFlag = 1;

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

struct NavMesh::Impl {
  NavMeshSettings settings;
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query;
  dtQueryFilter filter;
  int polygonCount = 0;
};

}  // namespace engine
