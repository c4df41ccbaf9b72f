// Navigation in a scene: the navmesh is baked from the level's static colliders as it loads,
// and agents move and turn their objects.

#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderRegistration.h"

namespace engine {
namespace {

// A floor of the built-in plane mesh (20 × 20 m once scaled) on layer 1, a wall across the
// middle on layer 2, a guard south of the wall.
constexpr const char* kLevel = R"({
  "objects": [
    { "name": "Navigation", "components": [ {"type": "NavMeshSurface", "_floorLayers": [1], "_obstacleLayers": [2]} ] },
    { "name": "Floor", "layer": 1, "scale": [2, 1, 2], "components": [ {"type": "MeshCollider", "_mesh": "Plane"} ] },
    { "name": "Wall", "layer": 2, "position": [0, 1, 0], "components": [ {"type": "BoxCollider", "_size": [10, 2, 1]} ] },
    { "name": "Guard", "position": [0, 0, -4], "components": [ {"type": "NavMeshAgent", "_stoppingDistance": 0.5} ] }
  ]
})";

void Install(Engine& e) {
  RegisterPhysicsComponents(e.Registry());
  RegisterNavigationComponents(e.Registry());
  RegisterRenderAssets(e.GetAssets());
  e.AddSystem<Navigation>(e);
}

TEST(NavigationScene, GuardWalksRoundTheWallTurningItsObjectAndStaysPutWhenSwitchedOff) {
  Harness h({}, Install);
  h.LoadSceneText(kLevel);
  auto* guard = h.Get<NavMeshAgent>("Guard");
  ASSERT_TRUE(guard->IsOnNavMesh());

  ASSERT_TRUE(guard->SetDestination({0, 0, 4}));
  h.RunFor(0.5f);
  const Transform& t = guard->GetTransform();
  EXPECT_GT(glm::length(guard->Velocity()), 0.5f);
  EXPECT_GT(glm::dot(t.Forward(), NormalizedOrZero(guard->Velocity())), 0.7f) << "it faces the way it walks";

  h.RunFor(10.0f);
  EXPECT_FALSE(guard->HasPath());
  EXPECT_EQ(guard->Velocity(), Vec3{0.0f});
  EXPECT_LE(glm::distance(t.Position(), Vec3{0, 0, 4}), 0.5f + 0.05f) << "within its stopping distance";
  EXPECT_GT(t.Position().z, 1.0f) << "on the far side of the wall";

  ASSERT_TRUE(guard->SetDestination({0, 0, -4}));
  h.RunFor(1.0f);
  guard->SetEnabled(false);
  const Vec3 stoppedAt = t.Position();
  h.RunFor(1.0f);
  EXPECT_EQ(t.Position(), stoppedAt);
  EXPECT_EQ(guard->Velocity(), Vec3{0.0f});
}

TEST(NavigationScene, ALevelWithoutFloorIsRefused) {
  Harness h({}, Install);
  try {
    h.LoadSceneText(R"({"objects": [{"name": "Navigation", "components": [{"type": "NavMeshSurface"}]}]})", "empty");
    FAIL() << "expected a load error";
  } catch (const LoadError& e) {
    EXPECT_EQ(std::string(e.what()), "empty: Navigation: NavMeshSurface: there is no floor to walk on");
  }
}

// A wall scaled far beyond any level once broke the bake and was blamed on the navmesh
// surface; the wall's own scale is at fault.
TEST(NavigationScene, AWallScaledBeyondAnyLevelIsBlamedForItself) {
  Harness h({}, Install);
  std::string level = kLevel;
  level.replace(level.find(R"("position": [0, 1, 0])"), std::string(R"("position": [0, 1, 0])").size(),
                R"("position": [0, 1, 0], "scale": [1e30, 1, 1])");
  try {
    h.LoadSceneText(level, "walls");
    FAIL() << "expected a load error";
  } catch (const LoadError& e) {
    EXPECT_EQ(std::string(e.what()), "walls: Wall: scale[0]: expected a number from -10000 to 10000, got 1e+30");
  }
}

}  // namespace
}  // namespace engine
