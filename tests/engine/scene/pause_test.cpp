// Pausing the game: game time stops (physics, updates, routines, navigation, animation), input,
// the UI and drawing go on, and everything carries on where it was with no catching up.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/EngineSetup.h"
#include "engine/app/Harness.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// Walks its agent to and fro between two points, resting a second at each end, and counts
// what the frame loop gives it.
class Patrol : public Component {
 public:
  void OnEnabled() override {
    WhileEnabled(GetEngine().EveryPhysicsStep().Subscribe([this] { ++physicsSteps; }));
    // Goes on through a pause while the other two counters stand still, so comparing them tells
    // paused frames from running ones.
    WhileEnabled(GetEngine().EveryFrame().Subscribe([this] { ++frames; }));
  }
  void OnStart() override { StartRoutine(Walk()); }
  void OnUpdate() override { ++updates; }

  // Even legs head for x = -6 and odd ones for x = 6. The guard already stands at x = -6, so leg 0
  // leaves next to nothing to walk, and the first real walk follows a second's rest.
  Routine Walk() {
    // Kept across every co_await below, so the agent has to live as long as the routine runs.
    NavMeshAgent* agent = GetComponent<NavMeshAgent>();
    const Vec3 ends[2] = {{-6, 0, -4}, {6, 0, -4}};
    for (;;) {
      agent->SetDestination(ends[leg % 2]);
      while (agent->HasPath()) co_await NextFrame{};
      co_await Seconds(1.0f);
      ++leg;
    }
  }

  int physicsSteps = 0;
  int frames = 0;
  int updates = 0;
  int leg = 0;
};

// The ball floats without gravity, 8 units away from the guard's line, so the two do not meet and
// each one's movement can be checked by itself.
constexpr const char* kLevel = R"({
  "objects": [
    { "name": "Navigation", "components": [ {"type": "NavMeshSurface", "_floorLayers": [1], "_obstacleLayers": [2]} ] },
    { "name": "Floor", "layer": 1, "scale": [2, 1, 2], "components": [ {"type": "MeshCollider", "_mesh": "Plane"} ] },
    { "name": "Guard", "position": [-6, 0, -4], "components": [ {"type": "NavMeshAgent", "_speed": 2, "_stoppingDistance": 0.3}, {"type": "Patrol"} ] },
    { "name": "Ball", "position": [0, 1, 4], "components": [ {"type": "RigidBody", "_useGravity": false}, {"type": "SphereCollider", "_radius": 0.3} ] }
  ]
})";

class Pause : public ::testing::Test {
 protected:
  Pause()
      : h({}, [this](Engine& e) {
          InstallEngine(e, {});
          e.Registry().Add<Patrol>("Patrol");
          e.GetTrace().SetOutput(&trace);
        }) {
    h.LoadSceneText(kLevel);
    h.Get<RigidBody>("Ball")->SetVelocity({1, 0, 0});
  }

  Engine& E() { return h.GetEngine(); }
  Patrol& Guard() { return *h.Get<Patrol>("Guard"); }
  Vec3 GuardAt() { return h.Find("Guard")->GetTransform().Position(); }
  Vec3 BallAt() { return h.Find("Ball")->GetTransform().Position(); }

  // Has to stay above h: members are built in order and destroyed in reverse, so the stream is
  // there before the engine gets its address and until the engine is gone.
  std::ostringstream trace;
  Harness h;
};

TEST_F(Pause, TenSecondsInTheMiddleOfAPatrolLeaveEverythingWhereItWasAndItGoesOnFromThere) {
  // About a second of rest, then some 1.5 s at speed 2: roughly 3 of the 12 units between the
  // ends, well away from both.
  h.RunFor(2.5f);
  NavMeshAgent& agent = *h.Get<NavMeshAgent>("Guard");
  ASSERT_GT(glm::length(agent.Velocity()), 1.0f) << "mid-way along its first leg";
  const Vec3 guard = GuardAt();
  const Vec3 ball = BallAt();
  const Vec3 velocity = agent.Velocity();
  const double elapsed = E().GetTime().Elapsed();
  const std::uint64_t frame = E().GetTime().Frame();
  // A copy of the counters, since Guard() returns the live component, whose values go on changing.
  struct {
    int physicsSteps, updates, leg, frames;
  } const before{Guard().physicsSteps, Guard().updates, Guard().leg, Guard().frames};

  E().SetPaused(PauseReason::Menu, true);
  // 10 s at 60 frames a second make the 600 frames expected below.
  h.RunFor(10.0f);
  EXPECT_TRUE(E().GetTime().Paused());
  // Compared exactly, with no tolerance, because a paused frame must not move anything even
  // slightly.
  EXPECT_EQ(GuardAt(), guard);
  EXPECT_EQ(BallAt(), ball);
  EXPECT_EQ(Guard().physicsSteps, before.physicsSteps) << "no physics step while paused";
  EXPECT_EQ(Guard().updates, before.updates);
  EXPECT_EQ(Guard().leg, before.leg);
  EXPECT_EQ(E().GetTime().Elapsed(), elapsed) << "no game time passes";
  EXPECT_EQ(E().GetTime().FrameDeltaTime(), 0.0f);
  EXPECT_EQ(E().GetTime().RealDeltaTime(), 1.0f / 60.0f);
  EXPECT_EQ(E().GetTime().Frame(), frame + 600) << "frames still count";
  EXPECT_EQ(Guard().frames, before.frames + 600) << "the every-frame stream runs paused or not";

  // The player comes back after a long time away: that frame counts one frame's time, no more.
  E().SetPaused(PauseReason::Menu, false);
  // Hands in 10 s as a single frame, but game time moves on by 1/60 s. At speed 2 that is a walk
  // of about 0.03 units, within the 0.1 allowed; ten real seconds would have carried the guard to
  // the far end.
  E().Frame(10.0f);
  EXPECT_FALSE(E().GetTime().Paused());
  EXPECT_FLOAT_EQ(E().GetTime().FrameDeltaTime(), 1.0f / 60.0f);
  EXPECT_LE(Guard().physicsSteps - before.physicsSteps, 1) << "no burst of catching-up steps";
  EXPECT_LT(glm::distance(GuardAt(), guard), 0.1f);
  EXPECT_NEAR(glm::length(agent.Velocity()), glm::length(velocity), 0.05f) << "it walks on as it walked";

  h.RunFor(10.0f);
  EXPECT_GE(Guard().leg, 1) << "the patrol goes on, its rest at the end of the leg timed in game time";
}

TEST_F(Pause, ReasonsOverlapAndTheGameRunsOnlyOnceNoneHolds) {
  // Drops whatever was traced while the level loaded, so that only pause lines are compared.
  trace.str({});
  std::vector<bool> heard;
  auto subscription = E().PauseChanged.Subscribe([&](bool paused) { heard.push_back(paused); });
  E().SetPaused(PauseReason::Window, true);
  E().SetPaused(PauseReason::Advert, true);
  // Holding a reason twice changes nothing, and neither does releasing Settings, which was never
  // held: six calls leave four trace lines. Reasons are not counted, so one release is enough for
  // Advert.
  E().SetPaused(PauseReason::Advert, true);
  E().SetPaused(PauseReason::Window, false);
  EXPECT_TRUE(E().IsPaused());
  EXPECT_TRUE(E().IsPausedFor(PauseReason::Advert));
  EXPECT_FALSE(E().IsPausedFor(PauseReason::Window));
  E().SetPaused(PauseReason::Advert, false);
  E().SetPaused(PauseReason::Settings, false);
  EXPECT_FALSE(E().IsPaused());
  // Heard only when the overall state changes: true as Window takes hold, false as Advert lets go.
  // Window letting go in between is not announced, because Advert still holds.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  // The field held is about the reason named, paused about the game as a whole, so the third line
  // has false and true side by side.
  EXPECT_EQ(trace.str(),
            "{\"frame\":0,\"event\":\"pause\",\"reason\":\"window\",\"held\":true,\"paused\":true}\n"
            "{\"frame\":0,\"event\":\"pause\",\"reason\":\"advert\",\"held\":true,\"paused\":true}\n"
            "{\"frame\":0,\"event\":\"pause\",\"reason\":\"window\",\"held\":false,\"paused\":true}\n"
            "{\"frame\":0,\"event\":\"pause\",\"reason\":\"advert\",\"held\":false,\"paused\":false}\n");
}

TEST_F(Pause, APauseAskedForDuringAFrameStartsWithTheNext) {
  h.Step();
  const int steps = Guard().physicsSteps;
  auto subscription = E().EveryUpdate().Subscribe([&] { E().SetPaused(PauseReason::Menu, true); });
  // The request comes in the update of the first of these three frames. That frame has its physics
  // step and the two paused ones have none, hence steps + 1.
  h.Step(3, 0.02f);
  EXPECT_EQ(Guard().physicsSteps, steps + 1) << "the frame that asked ran to its end";
  EXPECT_TRUE(E().GetTime().Paused());
}

}  // namespace
}  // namespace engine
