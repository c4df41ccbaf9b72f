// The ray test of static boxes through a grid of the floor plan: the same nearest box as
// testing every box, on random levels and rays, and the world's rules at the edges.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"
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

// The world's ray cast of static boxes goes through the grid. Against Bullet's own ray test of
// the same boxes and the exact answer in doubles: the world's answer is always the exact one,
// and Bullet's is the same box, a little short, on all but a few rays. Bullet tests a box with
// an iterative convex cast that stops once within its tolerance: it stops short (by up to two
// metres where a ray grazes a corner), misses a box whose face is a few centimetres from the
// ray's start and meets one that a ray passes within its tolerance of.
TEST(StaticBoxGrid, TheWorldMeetsTheExactBoxWhereBulletsRayTestStopsShortOrStrays) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> place(-25.0f, 25.0f);
  std::uniform_real_distribution<float> size(0.3f, 5.0f);
  PhysicsWorld world;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btCollisionWorld bullet(&dispatcher, &broadphase, &configuration);
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<ColliderId> ids;
  std::vector<Box> boxes;
  for (int i = 0; i < 120; ++i) {
    const Vec3 extent{size(random), size(random), size(random)};
    const Vec3 centre{place(random), extent.y * 0.5f - 0.1f, place(random)};
    const Quat rotation = i % 2 ? FromYaw(place(random) * 7.0f) : Quat{1, 0, 0, 0};
    ColliderSettings settings;
    settings.shape = BoxShape{extent};
    settings.centre = centre;
    settings.rotation = rotation;
    ids.push_back(world.CreateCollider(settings));
    boxes.push_back(MakeBox(centre, extent, static_cast<std::uint32_t>(i), rotation));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(extent.x, extent.y, extent.z) * 0.5f));
    objects.push_back(std::make_unique<btCollisionObject>());
    objects.back()->setCollisionShape(shapes.back().get());
    objects.back()->setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                                                  btVector3(centre.x, centre.y, centre.z)));
    objects.back()->setUserIndex(i);
    bullet.addCollisionObject(objects.back().get());
  }

  int rays = 0;
  int agreed = 0;
  float shortest = 0.0f;
  for (int i = 0; i < 5000; ++i) {
    const Vec3 origin{place(random) * 1.1f, std::abs(unit(random)) * 3.0f, place(random) * 1.1f};
    const Vec3 d = NormalizedOrZero(Vec3{unit(random), i % 3 == 0 ? 0.0f : unit(random) * 0.3f, unit(random)});
    if (d == Vec3{0.0f}) continue;
    ++rays;
    const float length = 5.0f + std::abs(unit(random)) * 30.0f;
    const std::optional<RayHit> ours = world.RayCast(origin, d, length);
    const Reference exact = Nearest(boxes, origin, d, length, kAllLayers);
    ASSERT_EQ(ours.has_value(), exact.distance.has_value()) << i;
    if (ours) {
      EXPECT_NEAR(ours->distance, *exact.distance, 1e-3) << i;
      if (exact.runnerUp - *exact.distance > 1e-3) {
        EXPECT_EQ(ours->collider, ids[exact.id]) << i;
      }
    }

    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 to = from + btVector3(d.x, d.y, d.z) * length;
    btCollisionWorld::ClosestRayResultCallback theirs(from, to);
    bullet.rayTest(from, to, theirs);
    const bool sameBox = ours ? theirs.hasHit() && ids[static_cast<std::size_t>(theirs.m_collisionObject->getUserIndex())] ==
                                                       ours->collider
                              : !theirs.hasHit();
    if (!sameBox) continue;
    ++agreed;
    if (!ours) continue;
    const float distance = theirs.m_closestHitFraction * length;
    EXPECT_LE(distance, ours->distance + 1e-4f) << i << ": where Bullet meets the same box it stops short, never beyond";
    shortest = std::max(shortest, ours->distance - distance);
  }
  EXPECT_GT(agreed, rays * 99 / 100) << "Bullet strays on a few rays only";
  RecordProperty("BulletAgreed", std::to_string(agreed) + " of " + std::to_string(rays));
  RecordProperty("BulletShortBy", std::to_string(shortest));
}

// A fan of rays from one point gives, ray for ray, what RayCast gives: from many points, with
// the static world changing between fans, and with a body on the mask, when each ray goes the
// usual way.
TEST(StaticBoxGrid, AFanAnswersAsEachOfItsRaysCastAlone) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> place(-20.0f, 20.0f);
  PhysicsWorld world;
  std::vector<ColliderId> walls;
  for (int i = 0; i < 80; ++i) {
    ColliderSettings settings;
    settings.shape = BoxShape{Vec3{1.0f + std::abs(unit(random)) * 4.0f, 2.5f, 0.5f}};
    settings.centre = Vec3{place(random), 1.15f, place(random)};
    settings.rotation = FromYaw(place(random) * 9.0f);
    settings.layer = 1 + i % 2;
    walls.push_back(world.CreateCollider(settings));
  }
  ColliderSettings ball;
  ball.shape = SphereShape{0.6f};
  ball.layer = 3;
  BodySettings body;
  body.useGravity = false;
  RayFan fan;
  std::vector<FanRay> rays(50);
  for (int round = 0; round < 60; ++round) {
    if (round == 40) world.CreateCollider(ball, world.CreateBody(body));
    if (round % 10 == 5) world.SetColliderPlacement(walls[static_cast<std::size_t>(round)], {0, 1.15f, 0}, Quat{1, 0, 0, 0});
    const Vec3 origin{place(random), round % 3 == 0 ? 0.0f : std::abs(unit(random)), place(random)};
    const float length = 3.0f + std::abs(unit(random)) * 12.0f;
    const std::uint32_t mask = round % 4 == 0 ? kAllLayers : LayerBit(1) | LayerBit(3);
    for (FanRay& ray : rays) ray.direction = Vec3{unit(random), round % 2 ? 0.0f : unit(random) * 0.2f, unit(random)};
    world.CastFan(fan, origin, length, mask, rays);
    for (const FanRay& ray : rays) {
      const std::optional<RayHit> alone = world.RayCast(origin, ray.direction, length, mask);
      ASSERT_EQ(ray.met, alone.has_value()) << round;
      if (!alone) continue;
      EXPECT_EQ(ray.distance, alone->distance) << round;
      EXPECT_EQ(ray.point, alone->point) << round;
    }
  }
}

// What the grid does not hold is still met: bodies and other shapes through Bullet, whichever
// is nearer winning; and the grid follows the static boxes as they change.
TEST(StaticBoxGrid, TheWorldMeetsBodiesOtherShapesAndBoxesAsTheyChange) {
  PhysicsWorld world;
  ColliderSettings wall;
  wall.shape = BoxShape{Vec3{4, 2, 0.5f}};
  wall.centre = Vec3{0, 1, 5};
  wall.layer = 2;
  const ColliderId wallId = world.CreateCollider(wall);
  const auto hit = [&](std::uint32_t mask) { return world.RayCast({0, 1, 0}, {0, 0, 1}, 20, mask); };
  ASSERT_TRUE(hit(kAllLayers));
  EXPECT_EQ(hit(kAllLayers)->collider, wallId);
  EXPECT_FLOAT_EQ(hit(kAllLayers)->distance, 4.75f);

  ColliderSettings ball;
  ball.shape = SphereShape{0.5f};
  ball.layer = 3;
  BodySettings body;
  body.position = Vec3{0, 1, 2};
  body.useGravity = false;
  const BodyId ballBody = world.CreateBody(body);
  const ColliderId ballId = world.CreateCollider(ball, ballBody);
  EXPECT_EQ(hit(kAllLayers)->collider, ballId) << "a body before the wall";
  EXPECT_EQ(hit(LayerBit(2))->collider, wallId) << "the body's layer left out";
  EXPECT_FALSE(world.RayCast({0, 1, 0}, {0, 0, 1}, 20, kAllLayers, ballBody)->body == ballBody) << "the body ignored";
  world.SetBodyPose(ballBody, {0, 1, 8}, Quat{1, 0, 0, 0});
  EXPECT_EQ(hit(kAllLayers)->collider, wallId) << "the body behind the wall";

  ColliderSettings post;
  post.shape = CapsuleShape{0.3f, 2.0f, 1};
  post.centre = Vec3{0, 1, 3};
  post.layer = 2;
  const ColliderId postId = world.CreateCollider(post);
  EXPECT_EQ(hit(LayerBit(2))->collider, postId) << "a static capsule is met, on the grid's layer too";
  world.SetColliderEnabled(postId, false);
  EXPECT_EQ(hit(LayerBit(2))->collider, wallId);

  world.SetColliderPlacement(wallId, {0, 1, 10}, Quat{1, 0, 0, 0});
  EXPECT_FLOAT_EQ(hit(LayerBit(2))->distance, 9.75f) << "moved";
  world.SetColliderLayer(wallId, 4);
  EXPECT_FALSE(hit(LayerBit(2))) << "on another layer";
  EXPECT_EQ(hit(LayerBit(4))->collider, wallId);
  world.SetColliderTrigger(wallId, true);
  EXPECT_FALSE(hit(LayerBit(4))) << "a trigger";
  world.SetColliderTrigger(wallId, false);
  world.SetColliderEnabled(wallId, false);
  EXPECT_FALSE(hit(LayerBit(4))) << "switched off";
  world.SetColliderEnabled(wallId, true);
  world.RemoveCollider(wallId);
  EXPECT_FALSE(hit(LayerBit(4))) << "removed";

  // A body removed leaves its colliders as static ones: a box among them joins the grid.
  ColliderSettings crate;
  crate.shape = BoxShape{Vec3{1, 1, 1}};
  crate.layer = 5;
  const BodyId crateBody = world.CreateBody(body);
  const ColliderId crateId = world.CreateCollider(crate, crateBody);
  world.RemoveBody(crateBody);
  ASSERT_TRUE(hit(LayerBit(5)));
  EXPECT_EQ(hit(LayerBit(5))->collider, crateId);
  EXPECT_FLOAT_EQ(hit(LayerBit(5))->distance, 1.5f);
}

}  // namespace
}  // namespace engine
