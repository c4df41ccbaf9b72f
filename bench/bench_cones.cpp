// The cost of the guards' vision cones in a level-sized scene: 60 walls on a 60 × 60 m floor
// and 20 guards, each with the game's cone (90°, 8 m, a ray a degree, four bisection steps an
// edge) searching five times a second and rebuilding its fan every frame, while a target runs
// circles through them. In "Turning" every guard turns a little each frame, so that every fan
// is new; in "Standing" they keep still. "NoCones" is the same level with the cones switched
// off, the rest of the frame. Heap allocations are counted after a warm-up.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/Harness.h"
#include "engine/physics/RigidBody.h"
#include "game/GameComponents.h"
#include "game/enemies/FieldOfView.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Turns its object about the vertical a degree and a half a frame.
class Turner final : public engine::Component {
 public:
  void OnUpdate() override {
    GetTransform().SetRotation(engine::FromYaw(GetTransform().EulerAngles().y + 1.5f));
  }
};

// Runs a kinematic body round a circle through the guards.
class Runner final : public engine::Component {
 public:
  void OnStart() override { body_ = GetComponent<engine::RigidBody>(); }
  void OnFixedUpdate() override {
    angle_ += 1.0f;
    body_->MovePosition(engine::DirectionFromYaw(angle_) * 18.0f);
  }

 private:
  engine::RigidBody* body_ = nullptr;
  float angle_ = 0.0f;
};

std::string Level(bool turning) {
  std::string json = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [60, 1, 60]}]},
    {"name": "Target", "layer": "Player", "position": [18, 0, 0], "components": [
      {"type": "RigidBody", "_isKinematic": true},
      {"type": "CapsuleCollider", "_center": [0, 0.9, 0], "_radius": 0.4, "_height": 1.8}, {"type": "Runner"}]})";
  // Walls: a 10 × 6 grid of boxes, 2 m × 2.5 m × 1 m, sunk 0.1 m into the floor.
  for (int i = 0; i < 60; ++i) {
    const int x = -27 + (i % 10) * 6;
    const int z = -24 + (i / 10) * 9;
    json += R"(, {"name": "Wall )" + std::to_string(i) + R"(", "layer": "Obstacles", "position": [)" + std::to_string(x) +
            ", 1.15, " + std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "_size": [2, 2.5, 1]}]})";
  }
  for (int i = 0; i < 20; ++i) {
    const int x = -24 + (i % 5) * 12;
    const int z = -21 + (i / 5) * 9;
    json += R"(, {"name": "Guard )" + std::to_string(i) + R"(", "layer": "Enemy", "position": [)" + std::to_string(x) +
            ", 0, " + std::to_string(z) + R"(], "rotation": [0, )" + std::to_string(i * 37) + R"(, 0], "components": [
      {"type": "FieldOfView", "_viewRadius": 8, "_viewAngle": 90, "_meshFilter": "Guard )" + std::to_string(i) + R"(/View",
       "_targetMask": ["Player"], "_obstacleMask": ["Obstacles"], "_meshResolution": 1, "_edgeResolveIterations": 4,
       "_edgeDistanceThreshold": 0.5, "_delayToDetectTarget": 0.2, "_delayToDrawMesh": 0})" +
            (turning ? R"(, {"type": "Turner"})" : "") + R"(],
      "children": [{"name": "View", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "_materials": ["VisionCone"]}]}]})";
  }
  return json + "]}";
}

std::unique_ptr<engine::Harness> Start(bool turning) {
  auto h = std::make_unique<engine::Harness>(engine::EngineOptions{}, [](engine::Engine& e) {
    engine::InstallEngine(e, {});
    game::InstallGame(e);
    e.Registry().Add<Turner>("Turner");
    e.Registry().Add<Runner>("Runner");
  });
  h->GetEngine().LoadBuild();
  h->LoadSceneText(Level(turning), "cones");
  return h;
}

std::vector<game::FieldOfView*> Cones(engine::Harness& h) {
  std::vector<game::FieldOfView*> cones;
  for (int i = 0; i < 20; ++i) cones.push_back(h.Get<game::FieldOfView>("Guard " + std::to_string(i)));
  return cones;
}

void RunLevel(benchmark::State& state, bool turning, bool cones) {
  const auto started = Start(turning);
  engine::Harness& h = *started;
  if (!cones)
    for (game::FieldOfView* cone : Cones(h)) cone->SetEnabled(false);
  h.Step(600, kFrame);  // warm up: every fan size and search has been seen
  const auto before = bench::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    h.Step(1, kFrame);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
}

// The fans alone: the twenty cones rebuilt once each, as a frame of "Turning" does, their own
// per-frame work switched off; a frame passes between rounds, so that the guards turn.
void BM_TwentyFanRebuilds(benchmark::State& state) {
  const auto started = Start(true);
  engine::Harness& h = *started;
  h.Step(60, kFrame);
  const std::vector<game::FieldOfView*> cones = Cones(h);
  for (game::FieldOfView* cone : cones) cone->SetEnabled(false);
  for (int i = 0; i < 600; ++i) {
    for (game::FieldOfView* cone : cones) cone->DrawFieldOfView();
    h.Step(1, kFrame);
  }
  const auto before = bench::Allocations();
  std::uint64_t rounds = 0;
  for (auto _ : state) {
    for (game::FieldOfView* cone : cones) cone->DrawFieldOfView();
    state.PauseTiming();
    h.Step(1, kFrame);
    state.ResumeTiming();
    ++rounds;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(rounds));
}

void BM_ConesTurning(benchmark::State& state) { RunLevel(state, true, true); }
void BM_ConesStanding(benchmark::State& state) { RunLevel(state, false, true); }
void BM_NoCones(benchmark::State& state) { RunLevel(state, true, false); }
BENCHMARK(BM_ConesTurning)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConesStanding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoCones)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyFanRebuilds)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
