/*
 * Exercises NavCrowd on a navmesh baked in memory from two boxes: steering round an obstacle,
 * stopping, switching an agent off and on, and using the id of a removed agent. The fixture bakes
 * the mesh first and builds the crowd on it, so both exist before a test body starts. Tests place
 * agents, hand out destinations and advance the crowd in updates of 1/60 s, then read position and
 * velocity back from it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/SlotPool.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 20 × 20 m floor with a wall 10 m long and 2 m high across its middle, along x at z = 0.
class NavCrowdTest : public ::testing::Test {
 protected:
  // The floor box is 1 m thick and centred at y = -0.5, which puts its top at y = 0. The wall
  // covers x from -5 to 5, y from 0 to 2 and z from -0.5 to 0.5; the tests' bounds rest on these
  // numbers.
  NavCrowdTest() {
    NavMeshSource source;
    source.AddBox(Mat4{1.0f}, {0, -0.5f, 0}, {20, 1, 20}, NavSurface::Walkable);
    source.AddBox(Mat4{1.0f}, {0, 1, 0}, {10, 2, 1}, NavSurface::Obstacle);
    std::string error;
    mesh = NavMesh::Bake(source, {}, error);
    EXPECT_TRUE(mesh) << error;
    crowd = std::make_unique<NavCrowd>(*mesh);
  }

  NavAgentId Agent(Vec3 position) {
    const NavAgentId id = crowd->AddAgent(position, Quat{1, 0, 0, 0}, {});
    EXPECT_TRUE(crowd->IsOnMesh(id));
    return id;
  }

  // Adds up float frames, so 0.5 s means about 30 updates; rounding may shift the count by one.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) crowd->Update(kFrame);
  }

  // Members are destroyed in reverse order, so the crowd goes before the mesh it was built on.
  std::unique_ptr<NavMesh> mesh;
  std::unique_ptr<NavCrowd> crowd;
};

TEST_F(NavCrowdTest, AgentWalksAroundTheWallToTheNearestMeshPointAndThenReadsZeroVelocity) {
  EXPECT_FALSE(mesh->NearestPoint({0, 2.1f, 0}, {0.4f, 0.3f, 0.4f})) << "the wall's top is no walkable island";

  const NavAgentId agent = Agent({0, 0, -4});
  // Beyond the floor's far edge: the agent heads for the nearest point on the mesh instead.
  ASSERT_TRUE(crowd->SetDestination(agent, {1, 0, 12}));
  const Vec3 goal = crowd->Destination(agent);
  EXPECT_NEAR(goal.z, 9.5f, 0.2f);

  float walked = 0;
  // The cap of 900 frames, 15 s, ends the loop even if the agent never arrives.
  for (int frame = 0; frame < 900 && crowd->HasDestination(agent); ++frame) {
    crowd->Update(kFrame);
    const Vec3 p = crowd->Position(agent);
    EXPECT_FALSE(std::abs(p.x) < 5.0f && std::abs(p.z) < 0.5f) << "walked through the wall at frame " << frame;
    walked += glm::length(crowd->Velocity(agent)) * kFrame;
  }
  EXPECT_FALSE(crowd->HasDestination(agent));
  EXPECT_EQ(crowd->Velocity(agent), Vec3{0.0f});
  EXPECT_LE(glm::distance(crowd->Position(agent), goal), NavCrowd::kArrivalTolerance + 0.01f);
  // The shortest way past the wall's end at x = 5 is about 6.1 + 1 + 9.8 = 16.9 m, hence the bound
  // of 16.
  EXPECT_GT(walked, 16.0f) << "a detour round the wall is longer than the straight 13.5 m";

  Run(0.5f);
  EXPECT_EQ(crowd->Velocity(agent), Vec3{0.0f}) << "and it stays standing";
}

TEST_F(NavCrowdTest, DestinationAtTheOwnPositionStopsAtOnce) {
  const NavAgentId agent = Agent({-8, 0, -6});
  ASSERT_TRUE(crowd->SetDestination(agent, {8, 0, -6}));
  Run(1.0f);
  ASSERT_GT(glm::length(crowd->Velocity(agent)), 1.0f);

  ASSERT_TRUE(crowd->SetDestination(agent, crowd->Position(agent)));
  EXPECT_FALSE(crowd->HasDestination(agent));
  EXPECT_EQ(crowd->Velocity(agent), Vec3{0.0f});
  const Vec3 stoppedAt = crowd->Position(agent);
  Run(1.0f);
  EXPECT_EQ(crowd->Velocity(agent), Vec3{0.0f});
  EXPECT_LT(glm::distance(crowd->Position(agent), stoppedAt), 1e-3f);
}

TEST_F(NavCrowdTest, SwitchedOffAgentStaysWhereItIs) {
  const NavAgentId agent = Agent({-8, 0, -6});
  ASSERT_TRUE(crowd->SetDestination(agent, {8, 0, -6}));
  Run(1.0f);
  crowd->SetEnabled(agent, false);
  const Vec3 switchedOffAt = crowd->Position(agent);
  Run(1.0f);
  EXPECT_EQ(crowd->Position(agent), switchedOffAt);
  EXPECT_EQ(crowd->Velocity(agent), Vec3{0.0f});
  EXPECT_FALSE(crowd->SetDestination(agent, {8, 0, -6}));

  crowd->SetEnabled(agent, true);
  EXPECT_LT(glm::distance(crowd->Position(agent), switchedOffAt), 0.05f);
  // Switching on again does not resume the destination held before.
  EXPECT_FALSE(crowd->HasDestination(agent));
}

// Like the physics world's ids: a checked build stops at a removed agent's id, an optimised one
// ignores it, and never does it reach the agent that took its slot.
TEST_F(NavCrowdTest, AnIdOfARemovedAgentStopsACheckedBuildAndNeverReachesTheSlotsNewAgent) {
  const NavAgentId gone = Agent({-5, 0, -5});
  crowd->RemoveAgent(gone);
  const NavAgentId agent = Agent({5, 0, -5});
  // Without the reuse, the checks on the new agent below would prove nothing.
  ASSERT_EQ(agent.index, gone.index) << "the slot is reused";
  EXPECT_FALSE(crowd->Exists(gone));

  const std::function<void()> uses[] = {
      [&] { crowd->SetDestination(gone, {5, 0, 5}); },
      [&] { crowd->Warp(gone, {0, 0, 5}); },
      [&] { static_cast<void>(crowd->Position(gone)); },
      [&] { crowd->RemoveAgent(gone); },
  };
  for (const auto& use : uses) {
    // EXPECT_DEATH runs the call in a child process, so this process's crowd is unchanged. In the
    // other branch the calls really run here, and a leaked Warp would show as x = 0 instead of 5.
    if constexpr (kCheckStaleIds) EXPECT_DEATH(use(), "stale agent id");
    else use();
  }
  EXPECT_FALSE(crowd->HasDestination(agent));
  EXPECT_NEAR(crowd->Position(agent).x, 5.0f, 0.01f);
}

}  // namespace
}  // namespace engine
