#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The static boxes of a world sorted into a grid over the floor plan (x and z), for ray casts
// that want the nearest box: a ray visits only the cells it crosses, in order, and stops at
// the first cell past its nearest hit, testing each box exactly (a slab test in the box's own
// frame). Levels are mostly boxes on a floor, so this answers most of the game's rays.
//
// The answers follow the world's rules for static boxes: a box is closed (a ray along a face
// meets it), a box that holds the ray's origin is not met, a hit exactly at the ray's length
// counts, and of two boxes met at the same distance the one made first wins.
class StaticBoxGrid {
 public:
  struct Box {
    Vec3 centre{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 half{0.5f};            // half edge lengths, metres
    std::uint32_t layerBit = 1;  // the box's layer as a mask bit
    std::uint32_t id = 0;        // handed back with a hit
    std::uint64_t order = 0;     // creation order, for ties
  };

  struct Hit {
    float distance = 0.0f;  // along the ray, metres
    Vec3 normal{0.0f};      // unit, of the face met
    std::uint32_t id = 0;
  };

  // A box that rays from one point may meet, with the wedge of floor directions, seen from that
  // point, within which they may (every direction when the point is over the box's footprint).
  struct Candidate {
    int entry = 0;
    bool anyDirection = false;
    Vec2 first{0.0f};  // the wedge's bounding directions on the floor plan (x, z)
    Vec2 last{0.0f};
  };

  // Replaces the boxes. Keeps its storage, so that rebuilding a world of the same size
  // allocates nothing.
  void Rebuild(std::span<const Box> boxes);
  std::size_t BoxCount() const { return boxes_.size(); }

  // Changes with every rebuild.
  std::uint64_t Version() const { return version_; }

  // The nearest box on mask along the ray from origin along unit (a unit vector) within
  // length, if any.
  std::optional<Hit> Cast(Vec3 origin, Vec3 unit, float length, std::uint32_t mask) const;

  // For many rays from one point: the boxes on mask that a ray from centre no longer than
  // reach may meet, into out (replacing what it held); then the nearest of those along one
  // such ray, which is the nearest of all boxes, as Cast gives it. Each ray tests only the
  // boxes whose wedge holds its direction.
  void Gather(Vec3 centre, float reach, std::uint32_t mask, std::vector<Candidate>& out) const;
  std::optional<Hit> CastAmong(std::span<const Candidate> boxes, Vec3 origin, Vec3 unit, float length,
                               std::uint32_t mask) const;

 private:
  // A box as the ray test wants it: its frame as rows that take world offsets into it.
  struct Entry {
    Vec3 centre;
    Vec3 half;
    Vec3 axes[3];  // the box's own axes in the world, unit
    bool axisAligned;
    bool wide;
    std::uint32_t layerBit;
    std::uint32_t id;
    std::uint64_t order;
    float minX, maxX, minZ, maxZ;  // its footprint on the floor plan
  };

  // One ray as the box tests want it, worked out once per cast.
  struct Ray {
    Vec3 origin;
    Vec3 unit;
    Vec3 inverse;  // 1 / unit, per axis; 0 where the ray runs parallel to that axis's faces
    std::uint32_t mask;
  };

  // Best hit so far while a ray walks the grid.
  struct Nearest {
    float distance;
    int entry = -1;
    int axis = 0;
    float side = 0.0f;
  };

  static Ray MakeRay(Vec3 origin, Vec3 unit, std::uint32_t mask);
  Candidate WedgeOf(int index, Vec3 centre) const;
  std::optional<Hit> HitOf(const Nearest& nearest) const;
  void NextStamp() const;
  void TestEntry(int index, const Ray& ray, Nearest& nearest) const;
  void Consider(int index, const Ray& ray, Nearest& nearest) const;
  void TestCell(int cell, const Ray& ray, Nearest& nearest) const;
  static bool Enters(const Entry& box, const Ray& ray, float maxDistance, float& distance, int& axis, float& side);

  std::vector<Entry> boxes_;
  // Boxes whose footprint covers much of the plan, the floor say, are kept apart and tested
  // once per ray instead of once per cell.
  std::vector<int> wide_;
  float minX_ = 0.0f, minZ_ = 0.0f, maxX_ = 0.0f, maxZ_ = 0.0f;
  float cellSize_ = 1.0f;
  float perCell_ = 1.0f;
  int columns_ = 0, rows_ = 0;
  // Cell c holds cellItems_[cellStart_[c] .. cellStart_[c + 1]); cellLayers_[c] is the union
  // of their layers, so a ray skips cells with nothing on its mask.
  std::vector<int> cellStart_;
  std::vector<int> cellItems_;
  std::vector<std::uint32_t> cellLayers_;
  std::vector<int> fill_;
  // A box met in one cell is not tested again in the next during the same ray.
  mutable std::vector<std::uint32_t> stamps_;
  mutable std::uint32_t stamp_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace engine
