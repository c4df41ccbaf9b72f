/*
 * Bakes triangles into a Detour navmesh with Recast, then answers nearest-point, nearest-polygon
 * and reachability queries on it. Bake runs a fixed chain in which each stage reads the one
 * before: settings check, grid, height field, compact field, regions, contours, polygons, detail
 * mesh, packed data. A stage that fails ends the bake with null and a reason in error. What
 * remains is an Impl with the mesh, a query object bound to it and a filter that accepts walkable
 * polygons; the const methods read these.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/nav/NavMeshInternals.h"

namespace engine {

namespace {

// Recast reports its faults through the context; keep the first for the caller.
class BuildContext final : public rcContext {
 public:
  // Passing true turns logging on; with it off, rcContext would not call doLog and firstError
  // would stay empty.
  BuildContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(message, static_cast<std::size_t>(length));
  }
};

// Recast's objects must go back through their own free functions, not delete, so one overload per
// type lets unique_ptr release them on each early return in Bake.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Limits grid columns (width times depth), not voxels. With the default cell of 1/6 m, a square
// level reaches it at about 6324 cells, or 1054 m, a side.
constexpr long kMaxCells = 40'000'000;

// Returns an empty string for usable settings, otherwise a message about the first bad field. The
// comparisons are negated so that NaN, which fails every comparison, is refused too; isfinite then
// catches infinity. maxSlope needs no such test because its range is closed at both ends.
std::string CheckSettings(const NavMeshSettings& s) {
  const auto fault = [](const char* field, const char* rule, float value) {
    return std::string(field) + " must be " + rule + " (it is " + std::to_string(value) + ")";
  };
  if (!(s.agentRadius > 0.0f) || !std::isfinite(s.agentRadius)) return fault("agentRadius", "above 0", s.agentRadius);
  if (!(s.agentHeight > 0.0f) || !std::isfinite(s.agentHeight)) return fault("agentHeight", "above 0", s.agentHeight);
  if (!(s.maxClimb >= 0.0f) || !std::isfinite(s.maxClimb)) return fault("maxClimb", "0 or more", s.maxClimb);
  if (!(s.maxSlope >= 0.0f && s.maxSlope <= 90.0f)) return fault("maxSlope", "between 0 and 90", s.maxSlope);
  if (!(s.cellSize >= 0.0f) || !std::isfinite(s.cellSize)) return fault("cellSize", "0 or more", s.cellSize);
  if (!(s.cellHeight >= 0.0f) || !std::isfinite(s.cellHeight)) return fault("cellHeight", "0 or more", s.cellHeight);
  return {};
}

// Walkable where a triangle faces up no steeper than the slope allows; obstacles never.
std::vector<unsigned char> MarkAreas(const NavMeshSource& source, float maxSlope) {
  // The y of a unit normal is the cosine of the triangle's tilt. For 45 degrees the limit is about
  // 0.707: a 30 degree ramp has 0.866 and passes, a 60 degree one has 0.5 and does not.
  const float minUp = std::cos(glm::radians(maxSlope));
  const std::vector<float>& v = source.Vertices();
  const std::vector<int>& tris = source.Indices();
  std::vector<unsigned char> areas(source.Surfaces().size(), RC_NULL_AREA);
  for (std::size_t t = 0; t < areas.size(); ++t) {
    if (source.Surfaces()[t] != NavSurface::Walkable) continue;
    const auto corner = [&](std::size_t k) {
      const auto i = static_cast<std::size_t>(tris[t * 3 + k]) * 3;
      return Vec3{v[i], v[i + 1], v[i + 2]};
    };
    // Winding decides which way is up: corners (0,0,0), (0,0,1), (1,0,0) give (0,1,0), a floor.
    // The same triangle wound the other way points down and stays unwalkable.
    const Vec3 normal = NormalizedOrZero(glm::cross(corner(1) - corner(0), corner(2) - corner(0)));
    if (normal.y > minUp) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it, and the public header
// only declares it.
NavMesh::~NavMesh() = default;

// error is overwritten at the start, so it is empty after a successful bake. The intermediate
// Recast objects are owned by local pointers and vanish on return; only the packed Detour data
// lives on in the result.
std::unique_ptr<NavMesh> NavMesh::Bake(const NavMeshSource& source, const NavMeshSettings& settings, std::string& error) {
  error = CheckSettings(settings);
  if (!error.empty()) return nullptr;
  if (source.Empty()) {
    error = "there is no floor to walk on";
    return nullptr;
  }

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  // The default radius of 0.5 gives cells 0.167 m wide and 0.083 m high.
  cfg.cs = settings.cellSize > 0.0f ? settings.cellSize : settings.agentRadius / 3.0f;
  cfg.ch = settings.cellHeight > 0.0f ? settings.cellHeight : cfg.cs / 2.0f;
  cfg.walkableSlopeAngle = settings.maxSlope;
  // From here lengths become whole cells. Height and radius round up and climb rounds down, so
  // rounding never lets an agent through a tighter gap or up a higher step. With the defaults:
  // height 24 cells, radius 3, and climb 4 (0.4 / 0.083 = 4.8), which is 0.33 m.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas count cells, so their size in metres follows the cell size: at 1/6 m, isolated regions
  // under about 1.8 square metres are dropped, and regions under about 11 are merged into
  // neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;

  const std::vector<float>& verts = source.Vertices();
  const std::vector<int>& tris = source.Indices();
  const int vertexCount = static_cast<int>(verts.size() / 3);
  const int triangleCount = static_cast<int>(tris.size() / 3);
  rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // width and height are the x and z extents of the grid. This test must precede
  // rcCreateHeightfield, which allocates memory for each column.
  if (static_cast<long>(cfg.width) * cfg.height > kMaxCells) {
    error = "the level is too large for a cell size of " + std::to_string(cfg.cs) + " m";
    return nullptr;
  }

  BuildContext ctx;
  const auto failed = [&](const char* step) {
    error = std::string("baking failed while ") + step + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
    return nullptr;
  };

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return failed("making the height field");
  }
  const std::vector<unsigned char> areas = MarkAreas(source, settings.maxSlope);
  // Obstacles and steep triangles are rasterised as well, with a null area, so they still take up
  // space. The last argument lets a walkable top win over an unwalkable one when merged spans end
  // within the climb height of each other.
  if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, tris.data(), areas.data(), triangleCount, *solid,
                            cfg.walkableClimb)) {
    return failed("rasterising");
  }
  // No rcFilterLowHangingWalkableObstacles: it would make low obstacle tops walkable.
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  // The filters only clear area ids, and the compact field takes in only spans with a non-null
  // area, so filtering has to be finished before compacting.
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
    return failed("compacting the height field");
  }
  // No later stage reads the height field; freeing it here keeps it out of memory while they
  // allocate theirs.
  solid.reset();
  // Pulls the walkable area back by the agent radius, after which an agent can be treated as a
  // point. It must come before the distance field and regions, which are built from what is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return failed("keeping clear of walls");
  if (!rcBuildDistanceField(&ctx, *compact)) return failed("building the distance field");
  if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return failed("building regions");

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return failed("tracing contours");
  }
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return failed("building polygons");
  // The polygons only approximate the floor's height. The detail mesh samples the compact field to
  // correct that, so compact must live until here.
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return failed("building the detail mesh");
  }
  // An empty mesh is tested for separately so that it gets its own message: a strip 0.8 m wide,
  // for instance, vanishes entirely with a radius of 0.5.
  if (polys->npolys == 0) {
    error = "no walkable floor is left once the agent radius is kept clear of walls";
    return nullptr;
  }
  // Detour stores vertex indices in 16 bits and 0xffff marks an unused slot.
  if (polys->nverts >= 0xffff) {
    error = "the navmesh has too many vertices for one tile";
    return nullptr;
  }
  for (int i = 0; i < polys->npolys; ++i) {
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, unlike their namesakes in cfg, which count cells.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return failed("packing the navmesh");

  auto impl = std::make_unique<Impl>();
  impl->settings = settings;
  impl->polygonCount = polys->npolys;
  impl->mesh.reset(dtAllocNavMesh());
  // DT_TILE_FREE_DATA hands data to the mesh only when init succeeds. On failure it still belongs
  // to this function and must be freed here; after success, freeing it would be a double free.
  if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return failed("loading the navmesh");
  }
  impl->query.reset(dtAllocNavMeshQuery());
  // The query keeps a plain pointer to the mesh. Impl declares mesh before query, so the query is
  // destroyed first.
  if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), 2048))) return failed("preparing queries");
  impl->filter.setIncludeFlags(kWalkableFlag);
  impl->filter.setExcludeFlags(0);
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

const NavMeshSettings& NavMesh::Settings() const { return impl_->settings; }

int NavMesh::PolygonCount() const { return impl_->polygonCount; }

// Searches a box reaching halfExtents to either side of point. With the default 5 m, a point 6 m
// above the only floor finds nothing, since the box ends 1 m above it. Vectors are passed as
// pointers to x, which relies on x, y and z lying next to each other.
std::optional<Vec3> NavMesh::NearestPoint(Vec3 point, Vec3 halfExtents) const {
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return std::nullopt;
  dtPolyRef ref = 0;
  Vec3 nearest{0.0f};
  const dtStatus status = impl_->query->findNearestPoly(&point.x, &halfExtents.x, &impl_->filter, &ref, &nearest.x);
  // Success with reference 0 means nothing was found.
  if (dtStatusFailed(status) || ref == 0) return std::nullopt;
  return nearest;
}

NavMesh::PolygonRef NavMesh::NearestPolygon(Vec3 point, Vec3 halfExtents) const {
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return 0;
  dtPolyRef ref = 0;
  const dtStatus status = impl_->query->findNearestPoly(&point.x, &halfExtents.x, &impl_->filter, &ref, nullptr);
  return dtStatusFailed(status) ? 0 : ref;
}

// Flood fill in which region doubles as the visited set, so calls with the same set accumulate,
// and starting from a polygon already inside returns false at once. from is not checked against
// the walkable flag: pass a reference obtained from NearestPolygon.
bool NavMesh::Spread(PolygonRef from, std::set<PolygonRef>& region) const {
  if (from == 0 || region.contains(from)) return false;
  const dtNavMesh& mesh = *impl_->mesh;
  std::vector<dtPolyRef> open{static_cast<dtPolyRef>(from)};
  region.insert(from);
  while (!open.empty()) {
    const dtPolyRef ref = open.back();
    open.pop_back();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) continue;
    for (unsigned int link = poly->firstLink; link != DT_NULL_LINK; link = tile->links[link].next) {
      const dtPolyRef next = tile->links[link].ref;
      if (next == 0 || region.contains(next)) continue;
      const dtMeshTile* nextTile = nullptr;
      const dtPoly* nextPoly = nullptr;
      if (dtStatusFailed(mesh.getTileAndPolyByRef(next, &nextTile, &nextPoly))) continue;
      // The queries' filter: walkable polygons only.
      if ((nextPoly->flags & kWalkableFlag) == 0) continue;
      // Marked when pushed rather than when popped, so a polygon reached from several neighbours
      // is queued only once.
      region.insert(next);
      open.push_back(next);
    }
  }
  return true;
}

void NavMesh::DebugDraw(DebugGeometry& out) const {
  constexpr Color kSurface{0.2f, 0.6f, 1.0f, 0.35f};
  constexpr Color kBorder{0.1f, 0.3f, 0.9f, 1.0f};
  constexpr Color kInner{0.4f, 0.7f, 1.0f, 0.5f};
  const dtNavMesh& mesh = *impl_->mesh;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // getMaxTiles counts slots, and an unused slot has no header.
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const auto vertex = [&](int i) {
        const float* v = &tile->verts[poly.verts[i] * 3];
        return Vec3{v[0], v[1], v[2]};
      };
      const dtPolyDetail& pd = tile->detailMeshes[p];
      for (int k = 0; k < pd.triCount; ++k) {
        // Each detail triangle takes four bytes: three corner indices and one of edge flags.
        const unsigned char* tri = &tile->detailTris[(pd.triBase + static_cast<unsigned>(k)) * 4];
        Vec3 corner[3];
        for (int m = 0; m < 3; ++m) {
          if (tri[m] < poly.vertCount) {
            corner[m] = vertex(tri[m]);
          } else {
            // Indices past the polygon's own corners continue into the detail vertices: with
            // vertCount 4, vertBase 10 and index 5, this reads detail vertex 11.
            const float* v = &tile->detailVerts[(pd.vertBase + tri[m] - poly.vertCount) * 3];
            corner[m] = Vec3{v[0], v[1], v[2]};
          }
        }
        out.AddTriangle(corner[0], corner[1], corner[2], kSurface);
      }
      for (int e = 0; e < poly.vertCount; ++e) {
        // 0 means a border; otherwise the value is the neighbour's index plus one, unless
        // DT_EXT_LINK marks an edge to another tile. Polygon 2 holding 6 borders polygon 5 and
        // draws the edge; polygon 5 holds 3 and skips it.
        const unsigned short neighbour = poly.neis[e];
        if (neighbour == 0) {
          out.AddLine(vertex(e), vertex((e + 1) % poly.vertCount), kBorder);
        } else if ((neighbour & DT_EXT_LINK) == 0 && neighbour - 1 > p) {
          // A shared edge, drawn from the lower-numbered polygon only.
          out.AddLine(vertex(e), vertex((e + 1) % poly.vertCount), kInner);
        }
      }
    }
  }
}

}  // namespace engine
