#include "engine/physics/StaticBoxGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Footprints grow by this before they are sorted into cells, so that a ray crossing a cell's
// corner, or a box touching a cell's border, never falls between two cells.
constexpr float kPad = 1e-3f;
// A grid of at most this many cells a side: a level of a few hundred metres at half a metre.
constexpr int kMaxCellsPerSide = 256;
constexpr float kMinCellSize = 0.5f;
// A box rotated less than this off the world's axes is tested as aligned with them; its frame
// differs from the world's by less than the rounding of its own rotation.
constexpr float kAligned = 1e-6f;
// Closer than this to parallel to a face, a ray counts as parallel to it.
constexpr float kParallel = 1e-20f;

// A direction this close outside a box's wedge is still tested: the wedge's rounding, far less
// than the footprints' padding.
constexpr float kWedgeSlack = 1e-6f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool IsAxis(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}) >= 1.0f - kAligned; }

}  // namespace

void StaticBoxGrid::Rebuild(std::span<const Box> boxes) {
  ++version_;
  boxes_.clear();
  wide_.clear();
  minX_ = minZ_ = kInfinity;
  maxX_ = maxZ_ = -kInfinity;
  for (const Box& box : boxes) {
    Entry e;
    const Quat q = glm::normalize(box.rotation);
    e.axes[0] = glm::normalize(q * kRight);
    e.axes[1] = glm::normalize(q * kUp);
    e.axes[2] = glm::normalize(q * kForward);
    e.centre = box.centre;
    e.axisAligned = IsAxis(e.axes[0]) && IsAxis(e.axes[1]) && IsAxis(e.axes[2]);
    e.wide = false;
    // The box's reach along each world axis.
    Vec3 reach{0.0f};
    for (int j = 0; j < 3; ++j) reach += glm::abs(e.axes[j]) * box.half[j];
    // An aligned box is tested in the world's frame, where its half extents are its reach.
    e.half = e.axisAligned ? reach : box.half;
    e.layerBit = box.layerBit;
    e.id = box.id;
    e.order = box.order;
    e.minX = box.centre.x - reach.x - kPad;
    e.maxX = box.centre.x + reach.x + kPad;
    e.minZ = box.centre.z - reach.z - kPad;
    e.maxZ = box.centre.z + reach.z + kPad;
    minX_ = std::min(minX_, e.minX);
    maxX_ = std::max(maxX_, e.maxX);
    minZ_ = std::min(minZ_, e.minZ);
    maxZ_ = std::max(maxZ_, e.maxZ);
    boxes_.push_back(e);
  }
  stamps_.assign(boxes_.size(), 0);
  stamp_ = 0;
  cellStart_.clear();
  cellItems_.clear();
  cellLayers_.clear();
  columns_ = rows_ = 0;
  if (boxes_.empty()) return;

  // About four cells a box, as the levels' walls are spread over the plan: a ray then tests few
  // boxes in each cell it crosses without crossing many cells (measured on levels of walls,
  // bench/bench_cones.cpp).
  const float width = maxX_ - minX_;
  const float depth = maxZ_ - minZ_;
  cellSize_ = 0.5f * std::sqrt(width * depth / static_cast<float>(boxes_.size()));
  cellSize_ = std::max({cellSize_, kMinCellSize, width / kMaxCellsPerSide, depth / kMaxCellsPerSide});
  perCell_ = 1.0f / cellSize_;
  columns_ = std::clamp(static_cast<int>(std::ceil(width / cellSize_)), 1, kMaxCellsPerSide);
  rows_ = std::clamp(static_cast<int>(std::ceil(depth / cellSize_)), 1, kMaxCellsPerSide);
  const int cells = columns_ * rows_;
  const auto column = [this](float x) { return std::clamp(static_cast<int>((x - minX_) / cellSize_), 0, columns_ - 1); };
  const auto row = [this](float z) { return std::clamp(static_cast<int>((z - minZ_) / cellSize_), 0, rows_ - 1); };

  cellStart_.assign(static_cast<std::size_t>(cells) + 1, 0);
  cellLayers_.assign(static_cast<std::size_t>(cells), 0);
  const int wideCells = std::max(16, cells / 4);
  for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
    Entry& e = boxes_[static_cast<std::size_t>(i)];
    const int x0 = column(e.minX), x1 = column(e.maxX), z0 = row(e.minZ), z1 = row(e.maxZ);
    e.wide = (x1 - x0 + 1) * (z1 - z0 + 1) > wideCells && cells > wideCells;
    if (e.wide) {
      wide_.push_back(i);
      continue;
    }
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const auto cell = static_cast<std::size_t>(z * columns_ + x);
        ++cellStart_[cell + 1];
        cellLayers_[cell] |= e.layerBit;
      }
  }
  for (int c = 0; c < cells; ++c) cellStart_[static_cast<std::size_t>(c) + 1] += cellStart_[static_cast<std::size_t>(c)];
  cellItems_.resize(static_cast<std::size_t>(cellStart_.back()));
  fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
    const Entry& e = boxes_[static_cast<std::size_t>(i)];
    if (e.wide) continue;
    const int x0 = column(e.minX), x1 = column(e.maxX), z0 = row(e.minZ), z1 = row(e.maxZ);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) cellItems_[static_cast<std::size_t>(fill_[static_cast<std::size_t>(z * columns_ + x)]++)] = i;
  }
}

StaticBoxGrid::Ray StaticBoxGrid::MakeRay(Vec3 origin, Vec3 unit, std::uint32_t mask) {
  Ray ray{origin, unit, Vec3{0.0f}, mask};
  for (int a = 0; a < 3; ++a) ray.inverse[a] = std::abs(unit[a]) < kParallel ? 0.0f : 1.0f / unit[a];
  return ray;
}

void StaticBoxGrid::NextStamp() const {
  if (++stamp_ != 0) return;
  std::fill(stamps_.begin(), stamps_.end(), 0u);
  stamp_ = 1;
}

std::optional<StaticBoxGrid::Hit> StaticBoxGrid::Cast(Vec3 origin, Vec3 unit, float length, std::uint32_t mask) const {
  if (boxes_.empty() || !(length >= 0.0f)) return std::nullopt;
  NextStamp();
  const Ray ray = MakeRay(origin, unit, mask);
  Nearest nearest{length};
  for (int i : wide_) TestEntry(i, ray, nearest);

  // The stretch of the ray over the plan's grid.
  float enter = 0.0f;
  float leave = nearest.distance;
  const float start[2] = {origin.x, origin.z};
  const float inverse[2] = {ray.inverse.x, ray.inverse.z};
  const float low[2] = {minX_, minZ_};
  const float high[2] = {maxX_, maxZ_};
  bool crosses = true;
  for (int a = 0; a < 2 && crosses; ++a) {
    if (inverse[a] == 0.0f) {
      crosses = start[a] >= low[a] && start[a] <= high[a];
      continue;
    }
    float t0 = (low[a] - start[a]) * inverse[a];
    float t1 = (high[a] - start[a]) * inverse[a];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    crosses = enter <= leave;
  }

  if (crosses) {
    // Walk the cells the ray crosses, in order (Amanatides and Woo), until the next cell lies
    // past the nearest hit: a box met only in later cells is met further along.
    const float x = origin.x + unit.x * enter;
    const float z = origin.z + unit.z * enter;
    int column = std::clamp(static_cast<int>((x - minX_) * perCell_), 0, columns_ - 1);
    int row = std::clamp(static_cast<int>((z - minZ_) * perCell_), 0, rows_ - 1);
    const int stepX = ray.inverse.x > 0.0f ? 1 : (ray.inverse.x < 0.0f ? -1 : 0);
    const int stepZ = ray.inverse.z > 0.0f ? 1 : (ray.inverse.z < 0.0f ? -1 : 0);
    float nextX = stepX == 0 ? kInfinity
                             : (minX_ + static_cast<float>(column + (stepX > 0 ? 1 : 0)) * cellSize_ - origin.x) * ray.inverse.x;
    float nextZ = stepZ == 0 ? kInfinity
                             : (minZ_ + static_cast<float>(row + (stepZ > 0 ? 1 : 0)) * cellSize_ - origin.z) * ray.inverse.z;
    const float deltaX = stepX == 0 ? kInfinity : cellSize_ * std::abs(ray.inverse.x);
    const float deltaZ = stepZ == 0 ? kInfinity : cellSize_ * std::abs(ray.inverse.z);
    while (true) {
      TestCell(row * columns_ + column, ray, nearest);
      const float exit = std::min(nextX, nextZ);
      if (nearest.distance < exit || exit > leave) break;
      if (nextX < nextZ) {
        column += stepX;
        if (column < 0 || column >= columns_) break;
        nextX += deltaX;
      } else {
        row += stepZ;
        if (row < 0 || row >= rows_) break;
        nextZ += deltaZ;
      }
    }
  }

  return HitOf(nearest);
}

void StaticBoxGrid::Gather(Vec3 centre, float reach, std::uint32_t mask, std::vector<Candidate>& out) const {
  out.clear();
  if (boxes_.empty()) return;
  // Each box is taken once at most: room for all of them at the first gathering, and a walking
  // cone never grows the list again when it comes near more boxes than before.
  out.reserve(boxes_.size());
  NextStamp();
  const auto take = [&](int index) {
    const auto i = static_cast<std::size_t>(index);
    if (stamps_[i] == stamp_) return;
    stamps_[i] = stamp_;
    if ((boxes_[i].layerBit & mask) != 0) out.push_back(WedgeOf(index, centre));
  };
  for (int i : wide_) take(i);
  // Whatever such a ray meets lies over the square around centre that reach spans.
  const float x0 = std::max(centre.x - reach, minX_), x1 = std::min(centre.x + reach, maxX_);
  const float z0 = std::max(centre.z - reach, minZ_), z1 = std::min(centre.z + reach, maxZ_);
  if (!(x0 <= x1 && z0 <= z1)) return;
  const int c0 = std::clamp(static_cast<int>((x0 - minX_) * perCell_), 0, columns_ - 1);
  const int c1 = std::clamp(static_cast<int>((x1 - minX_) * perCell_), 0, columns_ - 1);
  const int r0 = std::clamp(static_cast<int>((z0 - minZ_) * perCell_), 0, rows_ - 1);
  const int r1 = std::clamp(static_cast<int>((z1 - minZ_) * perCell_), 0, rows_ - 1);
  for (int row = r0; row <= r1; ++row)
    for (int column = c0; column <= c1; ++column) {
      const auto c = static_cast<std::size_t>(row * columns_ + column);
      if ((cellLayers_[c] & mask) == 0) continue;
      for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) take(cellItems_[static_cast<std::size_t>(k)]);
    }
}

StaticBoxGrid::Candidate StaticBoxGrid::WedgeOf(int index, Vec3 centre) const {
  const Entry& e = boxes_[static_cast<std::size_t>(index)];
  Candidate c;
  c.entry = index;
  const Vec2 corners[4] = {{e.minX - centre.x, e.minZ - centre.z},
                           {e.maxX - centre.x, e.minZ - centre.z},
                           {e.maxX - centre.x, e.maxZ - centre.z},
                           {e.minX - centre.x, e.maxZ - centre.z}};
  // Over the footprint, or on its border, a ray may leave in any direction.
  c.anyDirection = corners[0].x <= 0.0f && corners[2].x >= 0.0f && corners[0].y <= 0.0f && corners[2].y >= 0.0f;
  if (c.anyDirection) return c;
  // Outside a rectangle its corners span less than half a turn: the wedge runs from the corner
  // with every other to its one side to the corner with every other to its other side.
  c.first = c.last = corners[0];
  for (const Vec2& corner : corners) {
    if (Cross(c.first, corner) < 0.0f) c.first = corner;
    if (Cross(corner, c.last) < 0.0f) c.last = corner;
  }
  return c;
}

std::optional<StaticBoxGrid::Hit> StaticBoxGrid::CastAmong(std::span<const Candidate> boxes, Vec3 origin, Vec3 unit,
                                                           float length, std::uint32_t mask) const {
  if (!(length >= 0.0f)) return std::nullopt;
  const Ray ray = MakeRay(origin, unit, mask);
  const Vec2 along{unit.x, unit.z};
  Nearest nearest{length};
  for (const Candidate& c : boxes) {
    // A ray straight up or down has no floor direction and is tested against every box.
    if (c.anyDirection || (Cross(c.first, along) >= -kWedgeSlack && Cross(along, c.last) >= -kWedgeSlack))
      Consider(c.entry, ray, nearest);
  }
  return HitOf(nearest);
}

std::optional<StaticBoxGrid::Hit> StaticBoxGrid::HitOf(const Nearest& nearest) const {
  if (nearest.entry < 0) return std::nullopt;
  const Entry& box = boxes_[static_cast<std::size_t>(nearest.entry)];
  Vec3 axis{0.0f};
  if (box.axisAligned) {
    axis[nearest.axis] = 1.0f;
  } else {
    axis = box.axes[nearest.axis];
  }
  return Hit{nearest.distance, axis * nearest.side, box.id};
}

inline void StaticBoxGrid::TestCell(int cell, const Ray& ray, Nearest& nearest) const {
  const auto c = static_cast<std::size_t>(cell);
  if ((cellLayers_[c] & ray.mask) == 0) return;
  for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) TestEntry(cellItems_[static_cast<std::size_t>(k)], ray, nearest);
}

inline void StaticBoxGrid::TestEntry(int index, const Ray& ray, Nearest& nearest) const {
  const auto i = static_cast<std::size_t>(index);
  if (stamps_[i] == stamp_) return;
  stamps_[i] = stamp_;
  Consider(index, ray, nearest);
}

inline void StaticBoxGrid::Consider(int index, const Ray& ray, Nearest& nearest) const {
  const Entry& box = boxes_[static_cast<std::size_t>(index)];
  if ((box.layerBit & ray.mask) == 0) return;
  float distance = 0.0f;
  int axis = 0;
  float side = 0.0f;
  if (!Enters(box, ray, nearest.distance, distance, axis, side)) return;
  // Met no further than the nearest so far; at the same distance the box made first wins.
  if (distance == nearest.distance && nearest.entry >= 0 &&
      boxes_[static_cast<std::size_t>(nearest.entry)].order < box.order)
    return;
  nearest = {distance, index, axis, side};
}

inline bool StaticBoxGrid::Enters(const Entry& box, const Ray& ray, float maxDistance, float& distance, int& axis,
                                  float& side) {
  const Vec3 offset = ray.origin - box.centre;
  Vec3 from = offset;
  Vec3 along = ray.unit;
  Vec3 inverse = ray.inverse;
  if (!box.axisAligned) {
    from = {glm::dot(offset, box.axes[0]), glm::dot(offset, box.axes[1]), glm::dot(offset, box.axes[2])};
    along = {glm::dot(ray.unit, box.axes[0]), glm::dot(ray.unit, box.axes[1]), glm::dot(ray.unit, box.axes[2])};
    for (int a = 0; a < 3; ++a) inverse[a] = std::abs(along[a]) < kParallel ? 0.0f : 1.0f / along[a];
  }
  // A box holding the ray's origin is not met, on its faces included.
  if (std::abs(from.x) <= box.half.x && std::abs(from.y) <= box.half.y && std::abs(from.z) <= box.half.z) return false;
  float near = -kInfinity;
  float far = kInfinity;
  for (int a = 0; a < 3; ++a) {
    if (inverse[a] == 0.0f) {
      if (std::abs(from[a]) > box.half[a]) return false;
      continue;
    }
    float t0 = (-box.half[a] - from[a]) * inverse[a];
    float t1 = (box.half[a] - from[a]) * inverse[a];
    float face = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      face = 1.0f;
    }
    if (t0 > near) {
      near = t0;
      axis = a;
      side = face;
    }
    far = std::min(far, t1);
    if (near > far) return false;
  }
  if (near < 0.0f || near > maxDistance) return false;
  distance = near;
  return true;
}

}  // namespace engine
