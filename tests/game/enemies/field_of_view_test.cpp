// Vision cones: a guard's cone at the origin facing +Z (90°, 6 m) looks for the hero and
// prisoners past walls on the obstacle layer, and draws its fan cut short by them.

#include <cmath>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "../HeroFixture.h"
#include "engine/render/Mesh.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/LoadError.h"
#include "game/enemies/FieldOfView.h"
#include "game/level/Prisoner.h"

namespace {

using engine::Vec3;

// Enough digits that a float reads back as the same float.
std::string Exact(float v) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(v));
  return text;
}

std::string At(Vec3 p) { return "[" + Exact(p.x) + ", " + Exact(p.y) + ", " + Exact(p.z) + "]"; }

// A wall on the obstacle layer: its foot on the floor's plane (y = 0) or below it.
std::string Wall(const char* name, Vec3 centre, Vec3 size) {
  return R"({"name": ")" + std::string(name) + R"(", "layer": "Obstacles", "position": )" + At(centre) +
         R"(, "components": [{"type": "BoxCollider", "_size": )" + At(size) + "}]}";
}

// Something a cone looks for that is not the hero: a ball on the prisoners' layer.
std::string Target(const char* name, Vec3 at) {
  return R"({"name": ")" + std::string(name) + R"(", "layer": "Prisoner", "position": )" + At(at) +
         R"(, "components": [{"type": "SphereCollider", "_radius": 0.3}]})";
}

// Where the hero stands when the cone is not looking for it.
constexpr Vec3 kAway{0.0f, 0.0f, -20.0f};

class Cones : public gametest::HeroFixture {
 protected:
  // The cone at the origin (or conePosition) with the template's fields overridden by fields.
  void LoadCone(const std::string& objects, Vec3 heroAt, const std::string& fields = "{}",
                Vec3 conePosition = Vec3{0.0f}, float coneYaw = 0.0f) {
    LoadRoom(R"({"template": "Cone", "name": "Guard", "position": )" + At(conePosition) + R"(, "rotation": [0, )" +
                 Exact(coneYaw) + R"(, 0], "overrides": {"": {"FieldOfView": )" + fields + "}}}" +
                 (objects.empty() ? "" : "," + objects),
             heroAt);
  }
  game::FieldOfView& Cone() { return *harness_->Get<game::FieldOfView>("Guard"); }
  const engine::Mesh& Fan() { return *Cone().ViewMesh(); }
  std::string TargetName() {
    engine::Transform* t = Cone().GetTarget();
    return t ? t->GetObject().Name() : "none";
  }
  // Past the first search, 0.1 s after start.
  void Search() { Run(6); }
};

struct SightCase {
  const char* name;
  std::string objects;
  Vec3 hero;
  std::string fields;
  const char* target;  // "none" for none
  bool inRadius;
};

class Sight : public Cones, public ::testing::WithParamInterface<SightCase> {};

TEST_P(Sight, TheSearchFindsWhatIsInsideTheAngleAndNotBehindAWall) {
  const SightCase& c = GetParam();
  LoadCone(c.objects, c.hero, c.fields);
  Search();
  EXPECT_EQ(TargetName(), c.target);
  EXPECT_EQ(Cone().IsPlayerInViewRadius(), c.inRadius);
}

// The angle from the cone's facing to a target at (3, 0, 4), which the half-angle of the
// "OnTheHalfAngle" case is set to exactly.
const float kToTarget = engine::AngleBetween(engine::NormalizedOrZero(Vec3{3, 0, 4}), engine::kForward);

INSTANTIATE_TEST_SUITE_P(
    Targets, Sight,
    ::testing::Values(
        SightCase{"HeroInPlainView", "", {0, 0, 4}, "{}", "Hero", true},
        SightCase{"HeroBehindAWall", Wall("Wall", {0, 1.15f, 2}, {4, 2.5f, 0.5f}), {0, 0, 4}, "{}", "none", true},
        SightCase{"HeroBehindTheGuard", "", {0, 0, -3}, "{}", "none", true},
        SightCase{"HeroOutOfReach", "", {0, 0, 7}, "{}", "none", false},
        SightCase{"JustInsideTheHalfAngle", Target("Prisoner", {3, 0, 4}), kAway,
                  R"({"_viewAngle": )" + Exact(std::nextafter(kToTarget, 400.0f) * 2.0f) + "}", "Prisoner", false},
        SightCase{"OnTheHalfAngle", Target("Prisoner", {3, 0, 4}), kAway,
                  R"({"_viewAngle": )" + Exact(kToTarget * 2.0f) + "}", "none", false},
        SightCase{"AtTheApex", Target("Prisoner", {0, 0, 0}), kAway, R"({"_viewAngle": 1})", "Prisoner", false},
        SightCase{"LaterInQueryOrderWins", Target("Prisoner", {-1, 0, 3}), {1, 0, 3}, "{}", "Prisoner", true},
        SightCase{"LaterHiddenEarlierWins", Wall("Wall", {-1, 1.15f, 2}, {1, 2.5f, 0.5f}) + "," + Target("Prisoner", {-1, 0, 3}),
                  {1, 0, 3}, "{}", "Hero", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Cones, AFreedPrisonerAndTheHeroBothInViewGiveTheLaterCollider) {
  LoadCone(R"({"name": "Prisoners", "components": [{"type": "PrisonersContainer"}], "children": [
                {"template": "Prisoner", "name": "Prisoner", "position": [-1.5, 0, 4]}]},
              {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]})",
           {1.5f, 0, 4});
  harness_->Get<game::Prisoner>("Prisoners/Prisoner")->Interact();
  Search();
  EXPECT_EQ(TargetName(), "Prisoner") << "the prisoner's collider was made after the hero's";
  EXPECT_TRUE(Cone().IsPlayerInViewRadius());
}

TEST_F(Cones, NothingIsSeenBeforeTheFirstSearchAndChangesAreTraced) {
  LoadCone("", {0, 0, 4});
  Run(4);
  EXPECT_EQ(Cone().GetTarget(), nullptr) << "0.08 s: the first search is one delay after start";
  EXPECT_FALSE(Cone().IsPlayerInViewRadius());
  Run(2);
  EXPECT_EQ(TargetName(), "Hero");
  Run(20);
  Hero().GetComponent<engine::RigidBody>()->SetPosition({0, 0, -3});
  Run(6);
  EXPECT_EQ(TargetName(), "none");
  const std::vector<std::string> lines = TraceLines("sight");
  ASSERT_EQ(lines.size(), 2u) << "a search that changes nothing writes nothing";
  EXPECT_NE(lines[0].find(R"("object":"Guard","target":"Hero","inRadius":true)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(R"("object":"Guard","target":null,"inRadius":true)"), std::string::npos) << lines[1];

  nlohmann::ordered_json state;
  engine::DumpWriter out(state);
  Cone().DumpState(out);
  EXPECT_EQ(state.dump(), R"({"target":null,"inRadius":true})");
}

// A grazing ray: the guard's eye is at floor height, where the navmesh puts it, or a hair
// below. A wall box whose foot is exactly on the floor lets such a ray slip under it; a wall
// sunk below the floor, as level walls are, stops it.
struct GrazingCase {
  const char* name;
  float wallFoot;
  float eyeHeight;
  bool seen;
};

class Grazing : public Cones, public ::testing::WithParamInterface<GrazingCase> {};

TEST_P(Grazing, AWallSunkBelowTheFloorStopsARayAtFloorHeight) {
  const GrazingCase& c = GetParam();
  const float height = 2.5f;
  LoadCone(Wall("Wall", {0, c.wallFoot + height * 0.5f, 2}, {4, height, 0.5f}) + "," + Target("Prisoner", {0, 0, 4}),
           kAway, "{}", {0, c.eyeHeight, 0});
  Search();
  EXPECT_EQ(TargetName(), c.seen ? "Prisoner" : "none");
  EXPECT_EQ(Cone().ViewCast(0.0f).IsDetected, !c.seen) << "the fan's middle ray";
}

INSTANTIATE_TEST_SUITE_P(Floor, Grazing,
                         ::testing::Values(GrazingCase{"SunkWallEyeOnTheFloor", -0.1f, 0.0f, false},
                                           GrazingCase{"SunkWallEyeJustBelow", -0.1f, -0.001f, false},
                                           GrazingCase{"WallOnTheFloorEyeOnTheFloor", 0.0f, 0.0f, false},
                                           GrazingCase{"WallOnTheFloorEyeJustBelow", 0.0f, -1e-6f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct FanCase {
  const char* name;
  float angle;
  float resolution;
  int iterations;
  int points;  // rays' ends and edge points
};

class FanSize : public Cones, public ::testing::WithParamInterface<FanCase> {};

TEST_P(FanSize, TheFanHasOneRayMoreThanItsStepsAndOneEdgePointBetweenEachTwo) {
  const FanCase& c = GetParam();
  LoadCone("", kAway,
           R"({"_viewAngle": )" + Exact(c.angle) + R"(, "_meshResolution": )" + Exact(c.resolution) +
               R"(, "_edgeResolveIterations": )" + std::to_string(c.iterations) + "}");
  Run(1);
  if (c.points == 0) {
    EXPECT_EQ(Fan().VertexCount(), 0) << "no step: the mesh is never touched";
    return;
  }
  EXPECT_EQ(Fan().VertexCount(), c.points + 1) << "the apex and one vertex a point";
  EXPECT_EQ(Fan().Triangles().size(), static_cast<std::size_t>(c.points - 1) * 3);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FanSize,
    ::testing::Values(FanCase{"NineSteps", 90, 0.1f, 0, 10}, FanCase{"TwoAndAHalfToTwo", 1, 2.5f, 0, 3},
                      FanCase{"ThreeAndAHalfToFour", 1, 3.5f, 0, 5}, FanCase{"OneStep", 10, 0.1f, 0, 2},
                      FanCase{"UnderHalfAStep", 4, 0.1f, 0, 0}, FanCase{"NoAngle", 0, 1, 0, 0},
                      // Neighbouring rays always end in different points, so every pair is searched
                      // and adds its last high-side sample.
                      FanCase{"NineStepsWithEdges", 90, 0.1f, 4, 19}, FanCase{"OneStepWithEdges", 10, 0.1f, 1, 3}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Cones, TheFanRunsFromTheLeftBorderToTheRightAndStopsAtWalls) {
  // The guard at (5, 0, 5) faces +X: the wall's near face is 3 m ahead, 2 m wide.
  LoadCone(Wall("Wall", {8.25f, 1.15f, 5}, {0.5f, 2.5f, 2}), kAway, R"({"_edgeResolveIterations": 0})", {5, 0, 5}, 90.0f);
  Run(1);
  const auto vertices = Fan().Vertices();
  ASSERT_EQ(vertices.size(), 11u);
  EXPECT_EQ(vertices[0], Vec3{0.0f}) << "the apex";
  // In the guard's own frame: the left border at -45°, the right one at +45°, all on the floor.
  EXPECT_NEAR(glm::distance(vertices[1], Vec3{-6 * std::sin(0.7853982f), 0, 6 * std::cos(0.7853982f)}), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(vertices[10], Vec3{6 * std::sin(0.7853982f), 0, 6 * std::cos(0.7853982f)}), 0.0f, 1e-4f);
  for (const Vec3& v : vertices) EXPECT_NEAR(v.y, 0.0f, 1e-5f);
  // In the guard's frame the wall's face is at z = 3 for x within [-1, 1].
  int cut = 0;
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    const Vec3 v = vertices[i];
    if (std::abs(v.x / v.z * 3.0f) < 0.999f) {
      EXPECT_NEAR(v.z, 3.0f, 1e-4f) << i << ": a ray through the wall's width ends on its face";
      ++cut;
    } else {
      EXPECT_NEAR(glm::length(v), 6.0f, 1e-4f) << i << ": a ray past the wall reaches the radius";
    }
  }
  EXPECT_EQ(cut, 4) << "the rays at -15°, -5°, 5° and 15°";
  EXPECT_EQ(Fan().Normals()[5], engine::kUp) << "the fan faces up";
}

// The edge search skips the samples whose side is certain: its answers must be the ones the
// plain bisection gives, here on fans past walls at every distance, the guard touching one.
TEST_F(Cones, TheEdgeSearchAnswersAsThePlainBisectionDoes) {
  LoadCone(Wall("Near", {0.6f, 1.15f, 0.3f}, {0.2f, 2.5f, 3}) + "," + Wall("Far", {-2, 1.15f, 4}, {3, 2.5f, 0.5f}) + "," +
               Wall("Slant", {3, 1.15f, 3}, {0.3f, 2.5f, 4}),
           kAway, R"({"_viewAngle": 360, "_meshResolution": 0.5, "_edgeResolveIterations": 8})");
  Run(1);
  game::FieldOfView& cone = Cone();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angles(-180.0f, 180.0f);
  std::uniform_real_distribution<float> gaps(1e-4f, 3.0f);
  for (int i = 0; i < 400; ++i) {
    const float a = angles(random);
    const game::ViewCastInfo low = cone.ViewCast(a);
    const game::ViewCastInfo high = cone.ViewCast(a + gaps(random));
    game::EdgeInfo plain;
    float lo = low.Angle, hi = high.Angle;
    for (int k = 0; k < 8; ++k) {
      const float mid = (lo + hi) * 0.5f;
      const game::ViewCastInfo sample = cone.ViewCast(mid);
      if (engine::SamePoint(sample.Point, low.Point) && std::abs(low.Distance - sample.Distance) <= 0.5f) {
        lo = mid;
        plain.MinPoint = sample.Point;
      } else {
        hi = mid;
        plain.MaxPoint = sample.Point;
      }
    }
    const game::EdgeInfo fast = cone.FindEgde(low, high);
    ASSERT_EQ(fast.MinPoint, plain.MinPoint) << i;
    ASSERT_EQ(fast.MaxPoint, plain.MaxPoint) << i;
  }
}

// The rebuild casts its rays in batches; its fan must be the rule's, built ray by ray: cast
// the rays in turn, search each edge, keep the points that are not zero, in order.
TEST_F(Cones, TheFanIsTheOneBuiltRayByRay) {
  std::string walls;
  std::mt19937 random(9);
  std::uniform_real_distribution<float> place(-7.0f, 7.0f);
  for (int i = 0; i < 12; ++i)
    walls += Wall(("Wall " + std::to_string(i)).c_str(), {place(random), 1.15f, place(random)}, {1.5f, 2.5f, 0.4f}) + ",";
  LoadCone(walls + Target("Nothing", kAway), kAway, R"({"_viewAngle": 270, "_meshResolution": 0.7, "_edgeResolveIterations": 5})");
  game::FieldOfView& cone = Cone();
  for (int round = 0; round < 12; ++round) {
    cone.GetTransform().SetPositionAndRotation({place(random) * 0.5f, 0, place(random) * 0.5f}, engine::FromYaw(place(random) * 40));
    cone.DrawFieldOfView();
    const int steps = game::FieldOfView::StepCount(270, 0.7f);
    const float yaw = cone.GetTransform().EulerAngles().y;
    std::vector<Vec3> points;
    game::ViewCastInfo old;
    for (int i = 0; i <= steps; ++i) {
      const game::ViewCastInfo cast = cone.ViewCast(yaw - 135.0f + 270.0f / static_cast<float>(steps) * static_cast<float>(i));
      if (i > 0 && (!engine::SamePoint(old.Point, cast.Point) || std::abs(old.Distance - cast.Distance) > 0.5f)) {
        const game::EdgeInfo edge = cone.FindEgde(old, cast);
        if (!engine::SamePoint(edge.MinPoint, Vec3{0.0f})) points.push_back(edge.MinPoint);
        if (!engine::SamePoint(edge.MaxPoint, Vec3{0.0f})) points.push_back(edge.MaxPoint);
      }
      points.push_back(cast.Point);
      old = cast;
    }
    const auto vertices = Fan().Vertices();
    ASSERT_EQ(vertices.size(), points.size() + 1) << round;
    const engine::Mat4 toLocal = cone.GetTransform().WorldToLocal();
    for (std::size_t k = 0; k < points.size(); ++k)
      ASSERT_EQ(vertices[k + 1], Vec3(toLocal * engine::Vec4(points[k], 1.0f))) << round << ", point " << k;
  }
}

TEST_F(Cones, TheFanIsRebuiltOnlyOnceMoreThanItsDelayHasPassed) {
  LoadCone("", kAway, R"({"_delayToDrawMesh": 0.05})");
  const engine::Mesh& fan = Fan();
  EXPECT_EQ(fan.VertexCount(), 0) << "0.02 s in";
  const std::uint64_t empty = fan.Version();
  Run(1);
  EXPECT_EQ(fan.Version(), empty) << "0.04 s";
  Run(1);
  EXPECT_GT(fan.VertexCount(), 0) << "0.06 s: past the delay";
  const std::uint64_t first = fan.Version();
  Run(2);
  EXPECT_EQ(fan.Version(), first) << "the timer started again from 0";
  Run(1);
  EXPECT_GT(fan.Version(), first);
}

struct FaultCase {
  const char* name;
  const char* fields;
  const char* message;
};

class ConeFaults : public Cones, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ConeFaults, ContentThatWouldHangOrBlindTheConeIsALoadError) {
  const FaultCase& c = GetParam();
  try {
    LoadCone(R"({"name": "Navigation", "components": [{"type": "NavMeshSurface", "_floorLayers": ["Default"]}]})", kAway,
             c.fields);
    FAIL() << "expected a load error";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(std::string("Guard: FieldOfView.") + c.message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Content, ConeFaults,
    ::testing::Values(
        FaultCase{"ZeroRadius", R"({"_viewRadius": 0})", "_viewRadius: must be above 0"},
        FaultCase{"NegativeAngle", R"({"_viewAngle": -1})", "_viewAngle: must be within 0 to 360 degrees"},
        FaultCase{"WideAngle", R"({"_viewAngle": 361})", "_viewAngle: must be within 0 to 360 degrees"},
        FaultCase{"TooManyRays", R"({"_viewAngle": 360, "_meshResolution": 2.01})",
                  "_meshResolution: gives a fan of 724 steps (view angle × resolution); at most 720"},
        FaultCase{"EndlessRays", R"({"_meshResolution": 3e38})", "_meshResolution: gives a fan of 721 steps"},
        FaultCase{"LongEdgeSearch", R"({"_edgeResolveIterations": 17})", "_edgeResolveIterations: at most 16, got 17"},
        FaultCase{"NoMeshFilter", R"({"_meshFilter": null})", "_meshFilter: names no MeshFilter to show the cone"},
        FaultCase{"FloorAmongObstacles", R"({"_obstacleMask": ["Obstacles", "Default"]})",
                  "_obstacleMask: holds the layer Default, which the level's floor is on"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
