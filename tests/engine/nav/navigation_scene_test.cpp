// Navigation in a scene: the navmesh is baked from the level's static colliders as it loads,
// and agents move and turn their objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Has to run before a scene is loaded, because the scene text names its component types and the
// "Plane" mesh by string. Navigation is the only system added here, so the colliders serve the
// bake and no physics steps run.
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
  // A reference, so the later reads of t see the pose of that moment.
  const Transform& t = guard->GetTransform();
  EXPECT_GT(glm::length(guard->Velocity()), 0.5f);
  // A dot product of 0.7 between unit vectors allows about 45 degrees between facing and walking
  // direction, which leaves room for a turn still under way.
  EXPECT_GT(glm::dot(t.Forward(), NormalizedOrZero(guard->Velocity())), 0.7f) << "it faces the way it walks";

  h.RunFor(10.0f);
  EXPECT_FALSE(guard->HasPath());
  EXPECT_EQ(guard->Velocity(), Vec3{0.0f});
  EXPECT_LE(glm::distance(t.Position(), Vec3{0, 0, 4}), 0.5f + 0.05f) << "within its stopping distance";
  EXPECT_GT(t.Position().z, 1.0f) << "on the far side of the wall";

  ASSERT_TRUE(guard->SetDestination({0, 0, -4}));
  h.RunFor(1.0f);
  guard->SetEnabled(false);
  // Taken after switching off, so the exact comparison below tolerates no drift at all during the
  // next second.
  const Vec3 stoppedAt = t.Position();
  h.RunFor(1.0f);
  EXPECT_EQ(t.Position(), stoppedAt);
  EXPECT_EQ(guard->Velocity(), Vec3{0.0f});
}

TEST(NavigationScene, TheCrowdWalksAsManyAgentsAsTheSurfaceMakesRoomFor) {
  // The level ends up with three agents: a room of 2 leaves the last one out, a room of 3 fits
  // them exactly.
  for (const int room : {2, 3}) {
    SCOPED_TRACE(room);
    std::vector<std::string> warnings;
    Harness h({}, [&](Engine& e) {
      Install(e);
      // The sink is set while the engine is being installed, so it already listens when the level
      // loads and the crowd fills up. The list is declared before the harness and therefore
      // outlives the sink that writes to it.
      e.GetLog().SetSink([&](Log::Level, std::string_view line) { warnings.emplace_back(line); });
    });
    std::string level = kLevel;
    // Replacing zero characters inserts. If the searched text is missing, find gives npos and
    // replace throws, so a reworded kLevel shows up here at once.
    level.replace(level.find("\"_floorLayers\""), 0, "\"_maxAgents\": " + std::to_string(room) + ", ");
    // The last "\n  ]" closes the objects array, so the new agents come after Guard, and Third is
    // the one that finds the crowd full.
    level.replace(level.rfind("\n  ]"), 0, R"(, { "name": "Second", "position": [3, 0, -4], "components": [ {"type": "NavMeshAgent"} ] },
        { "name": "Third", "position": [-3, 0, -4], "components": [ {"type": "NavMeshAgent"} ] })");
    h.LoadSceneText(level);
    EXPECT_TRUE(h.Get<NavMeshAgent>("Second")->IsOnNavMesh());
    EXPECT_EQ(h.Get<NavMeshAgent>("Third")->IsOnNavMesh(), room == 3) << "beyond the room, it stays where it is";
    // Comparing the whole list also rules out a second warning or an unrelated one.
    EXPECT_EQ(warnings, room == 3 ? std::vector<std::string>{}
                                  : std::vector<std::string>{"Third: NavMeshAgent: the crowd is full (2 agents, "
                                                             "NavMeshSurface._maxAgents); it stays where it is"});
  }
  Harness h({}, Install);
  try {
    h.LoadSceneText(R"({"objects": [{"name": "Navigation", "components": [{"type": "NavMeshSurface", "_maxAgents": 0}]}]})");
    // FAIL() records the failure and returns from the test, so a load that wrongly succeeds cannot
    // slip past the catch block.
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    // No scene name was passed, so the message begins with "test"; the tests below pass a name and
    // expect that one in front.
    EXPECT_STREQ(e.what(), "test: Navigation: NavMeshSurface._maxAgents: must be between 1 and 4096");
  }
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
  // Keeps the position and adds a scale after it, so only scale[0] of the wall is out of range and
  // the message has to name exactly that element.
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
