// The ray test of static boxes through a grid of the floor plan: the same nearest box as
// testing every box, on random levels and rays, and the world's rules at the edges.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "engine/physics/StaticBoxGrid.h"

namespace engine {
namespace {

using Box = StaticBoxGrid::Box;

Box MakeBox(Vec3 centre, Vec3 size, std::uint32_t id, Quat rotation = Quat{1, 0, 0, 0}, int layer = 0) {
  Box b;
  b.centre = centre;
  b.half = size * 0.5f;
  b.rotation = rotation;
  b.layerBit = 1u << layer;
  b.id = id;
  b.order = id;
  return b;
}

// The nearest box by testing each one in doubles: entry distance along the ray, boxes holding
// the origin left out.
struct Reference {
  std::optional<double> distance;
  std::uint32_t id = 0;
  double runnerUp = 1e30;  // the next box's distance, to tell near ties
};

Reference Nearest(const std::vector<Box>& boxes, Vec3 origin, Vec3 unit, float length, std::uint32_t mask) {
  Reference best;
  for (const Box& b : boxes) {
    if ((b.layerBit & mask) == 0) continue;
    const glm::dmat3 frame = glm::mat3_cast(glm::dquat(glm::normalize(b.rotation)));
    const glm::dvec3 from = glm::transpose(frame) * (glm::dvec3(origin) - glm::dvec3(b.centre));
    const glm::dvec3 along = glm::transpose(frame) * glm::dvec3(unit);
    const glm::dvec3 half(b.half);
    if (glm::all(glm::lessThanEqual(glm::abs(from), half))) continue;
    double near = -1e30, far = 1e30;
    bool miss = false;
    for (int a = 0; a < 3 && !miss; ++a) {
      if (std::abs(along[a]) < 1e-12) {
        miss = std::abs(from[a]) > half[a];
        continue;
      }
      double t0 = (-half[a] - from[a]) / along[a], t1 = (half[a] - from[a]) / along[a];
      if (t0 > t1) std::swap(t0, t1);
      near = std::max(near, t0);
      far = std::min(far, t1);
      miss = near > far;
    }
    if (miss || near < 0 || near > length) continue;
    if (!best.distance || near < *best.distance) {
      best.runnerUp = best.distance.value_or(1e30);
      best.distance = near;
      best.id = b.id;
    } else {
      best.runnerUp = std::min(best.runnerUp, near);
    }
  }
  return best;
}

TEST(StaticBoxGrid, FindsTheNearestBoxAsTestingEveryBoxDoes) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> place(-30.0f, 30.0f);
  std::uniform_real_distribution<float> size(0.2f, 6.0f);
  std::vector<Box> boxes{MakeBox({0, -0.5f, 0}, {70, 1, 70}, 0)};  // a floor, on layer 0
  for (std::uint32_t i = 1; i <= 200; ++i) {
    Quat rotation{1, 0, 0, 0};
    if (i % 3 == 1) rotation = FromYaw(place(random) * 12.0f);          // turned on the floor
    if (i % 7 == 0) rotation = glm::normalize(Quat{unit(random), unit(random), unit(random), unit(random)});
    if (i % 5 == 0) rotation = FromYaw(90.0f);                          // turned a quarter
    boxes.push_back(MakeBox({place(random), size(random) * 0.5f, place(random)}, {size(random), size(random), size(random)},
                            i, rotation, 1 + static_cast<int>(i % 3)));
  }
  StaticBoxGrid grid;
  grid.Rebuild(boxes);

  int hits = 0;
  for (int i = 0; i < 20000; ++i) {
    const Vec3 origin{place(random) * 1.2f, std::abs(unit(random)) * 4.0f, place(random) * 1.2f};
    Vec3 direction{unit(random), unit(random) * 0.5f, unit(random)};
    if (i % 4 == 0) direction.y = 0.0f;              // along the floor, as the cones cast
    if (i % 97 == 0) direction = Vec3{0, -1, 0};     // straight down
    if (i % 89 == 0) direction = Vec3{0, 0, 1};      // along an axis
    const Vec3 d = NormalizedOrZero(direction);
    if (d == Vec3{0.0f}) continue;
    const float length = 2.0f + std::abs(unit(random)) * 40.0f;
    const std::uint32_t mask = i % 5 == 0 ? 0xFFFFFFFFu : 0b1110u;
    const std::optional<StaticBoxGrid::Hit> hit = grid.Cast(origin, d, length, mask);
    const Reference expected = Nearest(boxes, origin, d, length, mask);
    ASSERT_EQ(hit.has_value(), expected.distance.has_value()) << i;
    if (!hit) continue;
    ++hits;
    EXPECT_NEAR(hit->distance, *expected.distance, 1e-3) << i;
    if (expected.runnerUp - *expected.distance > 1e-3) {
      EXPECT_EQ(hit->id, expected.id) << i;
    }
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-5f);
    EXPECT_LT(glm::dot(hit->normal, d), 0.0f) << i << ": the face met looks back along the ray";
  }
  EXPECT_GT(hits, 5000) << "the rays meet boxes often enough to test something";
}

struct EdgeCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float length;
  std::optional<float> distance;
};

class GridEdges : public ::testing::TestWithParam<EdgeCase> {};

// A wall 2 m wide, 2.5 m high and 0.5 m thick standing on the floor's plane, its near face 2 m
// along +Z.
TEST_P(GridEdges, RaysAtTheEdgesFollowTheWorldsRules) {
  const EdgeCase& c = GetParam();
  StaticBoxGrid grid;
  const std::vector<Box> boxes{MakeBox({0, 1.25f, 2.25f}, {2, 2.5f, 0.5f}, 7)};
  grid.Rebuild(boxes);
  const auto hit = grid.Cast(c.origin, NormalizedOrZero(c.direction), c.length, 1u);
  ASSERT_EQ(hit.has_value(), c.distance.has_value());
  if (hit) {
    EXPECT_FLOAT_EQ(hit->distance, *c.distance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Wall, GridEdges,
    ::testing::Values(EdgeCase{"Straight", {0, 1, 0}, {0, 0, 1}, 10, 2.0f},
                      EdgeCase{"AlongItsFoot", {0, 0, 0}, {0, 0, 1}, 10, 2.0f},
                      EdgeCase{"AHairUnderItsFoot", {0, -1e-6f, 0}, {0, 0, 1}, 10, std::nullopt},
                      EdgeCase{"AlongItsSide", {1, 1, 0}, {0, 0, 1}, 10, 2.0f},
                      EdgeCase{"ExactlyLongEnough", {0, 1, 0}, {0, 0, 1}, 2, 2.0f},
                      EdgeCase{"ShortOfIt", {0, 1, 0}, {0, 0, 1}, 1.999f, std::nullopt},
                      EdgeCase{"FromInside", {0, 1, 2.25f}, {0, 0, 1}, 10, std::nullopt},
                      EdgeCase{"FromItsFace", {0, 1, 2}, {0, 0, 1}, 10, std::nullopt},
                      EdgeCase{"AwayFromIt", {0, 1, 0}, {0, 0, -1}, 10, std::nullopt},
                      EdgeCase{"FromAbove", {0, 5, 2.25f}, {0, -1, 0}, 10, 2.5f},
                      EdgeCase{"FromOutsideThePlan", {0, 1, -50}, {0, 0, 1}, 100, 52.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StaticBoxGrid, OfTwoBoxesMetAtOnceTheOneMadeFirstWinsAndMasksKeepLayersApart) {
  StaticBoxGrid grid;
  const std::vector<Box> boxes{MakeBox({-0.5f, 1, 2.5f}, {1, 2, 1}, 1, Quat{1, 0, 0, 0}, 2),
                               MakeBox({0.5f, 1, 2.5f}, {1, 2, 1}, 2, Quat{1, 0, 0, 0}, 3),
                               MakeBox({0, 1, 5}, {4, 2, 1}, 3, Quat{1, 0, 0, 0}, 2)};
  grid.Rebuild(boxes);
  const auto both = grid.Cast({0, 1, 0}, {0, 0, 1}, 10, 0xFFFFFFFFu);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->id, 1u) << "a ray along the seam meets both at 2 m";
  const auto second = grid.Cast({0, 1, 0}, {0, 0, 1}, 10, 1u << 3);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->id, 2u);
  const auto behind = grid.Cast({0.5f, 1, 0}, {0, 0, 1}, 10, 1u << 2);
  ASSERT_TRUE(behind);
  EXPECT_EQ(behind->id, 3u) << "the box on another layer lets the ray through to the far one";
  EXPECT_FLOAT_EQ(behind->distance, 4.5f);
  EXPECT_FALSE(grid.Cast({0, 1, 0}, {0, 0, 1}, 10, 1u << 4));

  grid.Rebuild({});
  EXPECT_FALSE(grid.Cast({0, 1, 0}, {0, 0, 1}, 10, 0xFFFFFFFFu)) << "an empty grid meets nothing";
}

}  // namespace
}  // namespace engine
