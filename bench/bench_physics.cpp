// The cost of physics and navigation in a level-sized scene: 60 static boxes on a 60 × 60 m
// floor, 20 guards walking patrol loops (navigation agent plus kinematic capsule), each casting
// a fan of 40 view rays and one sphere overlap per frame, and a hero driven by velocity. One
// physics step per frame. Heap allocations are counted for our code (operator new) and for
// Bullet and Detour (their allocator hooks) separately.

#include <benchmark/benchmark.h>

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/app/Harness.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/NavigationComponents.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr int kWallLayer = 2;
constexpr int kGuardLayer = 3;
constexpr int kHeroLayer = 4;
constexpr float kFrame = 0.02f;

std::atomic<std::uint64_t> g_libraryAllocations{0};

void* CountedBulletAlloc(std::size_t size) {
  g_libraryAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

void* CountedDetourAlloc(std::size_t size, dtAllocHint) {
  g_libraryAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

void CountLibraryAllocations() {
  btAlignedAllocSetCustom(CountedBulletAlloc, std::free);
  dtAllocSetCustom(CountedDetourAlloc, std::free);
}

// Walks its patrol points in turn, moving on whenever the agent stands still.
class Patrol final : public engine::Component {
 public:
  void OnStart() override {
    agent_ = GetComponent<engine::NavMeshAgent>();
    const engine::Vec3 home = GetTransform().Position();
    points_ = {home, home + engine::Vec3{6, 0, 0}, home + engine::Vec3{6, 0, 6}, home + engine::Vec3{0, 0, 6}};
  }
  void OnUpdate() override {
    if (agent_->Velocity() != engine::Vec3{0.0f} || agent_->HasPath()) return;
    next_ = (next_ + 1) % points_.size();
    agent_->SetDestination(points_[next_]);
  }

 private:
  engine::NavMeshAgent* agent_ = nullptr;
  std::vector<engine::Vec3> points_;
  std::size_t next_ = 0;
};

// A guard's eyes: a fan of rays against the walls and a sphere search for targets.
class Eyes final : public engine::Component {
 public:
  void OnStart() override {
    physics_ = GetEngine().GetSystem<engine::Physics>();
    body_ = GetComponent<engine::RigidBody>();
    found_.reserve(32);
  }
  void OnUpdate() override {
    const engine::Vec3 eye = GetTransform().Position() + engine::Vec3{0, 1, 0};
    const float yaw = engine::YawOf(GetTransform().Forward());
    for (int i = 0; i < 40; ++i) {
      const float angle = yaw - 45.0f + 90.0f * static_cast<float>(i) / 39.0f;
      const auto hit = physics_->Raycast(eye, engine::DirectionFromYaw(angle), 10.0f, {1u << kWallLayer}, body_);
      if (hit) seen_ += hit->distance;
    }
    physics_->OverlapSphere(GetTransform().Position(), 8.0f, {(1u << kHeroLayer) | (1u << kGuardLayer)}, found_);
    seen_ += static_cast<float>(found_.size());
  }
  float seen_ = 0.0f;

 private:
  engine::Physics* physics_ = nullptr;
  engine::RigidBody* body_ = nullptr;
  std::vector<engine::Collider*> found_;
};

// The hero runs a circle, its velocity set every physics step.
class Runner final : public engine::Component {
 public:
  void OnStart() override { body_ = GetComponent<engine::RigidBody>(); }
  void OnFixedUpdate() override {
    angle_ += 2.0f;
    const engine::Vec3 v = engine::DirectionFromYaw(angle_) * 4.0f;
    body_->SetVelocity({v.x, body_->Velocity().y, v.z});
    body_->MoveRotation(engine::FromYaw(angle_));
  }

 private:
  engine::RigidBody* body_ = nullptr;
  float angle_ = 0.0f;
};

std::string Level() {
  std::string json = R"({"objects": [
    {"name": "Navigation", "components": [{"type": "NavMeshSurface", "_floorLayers": [1], "_obstacleLayers": [2]}]},
    {"name": "Floor", "layer": 1, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [60, 1, 60]}]},
    {"name": "Hero", "layer": 4, "position": [0, 0, 0], "components": [
      {"type": "RigidBody", "_freezeRotationX": true, "_freezeRotationY": true, "_freezeRotationZ": true},
      {"type": "CapsuleCollider", "_center": [0, 0.9, 0], "_radius": 0.4, "_height": 1.8, "_friction": 0},
      {"type": "Runner"}]})";
  // Walls: a 10 × 6 grid of boxes, 2 m × 2 m × 1 m, in the gaps of which the guards patrol.
  for (int i = 0; i < 60; ++i) {
    const int x = -27 + (i % 10) * 6;
    const int z = -24 + (i / 10) * 9;
    json += R"(, {"name": "Wall )" + std::to_string(i) + R"(", "layer": 2, "position": [)" + std::to_string(x) +
            ", 1, " + std::to_string(z) + R"(], "components": [{"type": "BoxCollider", "_size": [2, 2, 1]}]})";
  }
  for (int i = 0; i < 20; ++i) {
    const int x = -24 + (i % 5) * 12;
    const int z = -21 + (i / 5) * 9;
    json += R"(, {"name": "Guard )" + std::to_string(i) + R"(", "layer": 3, "position": [)" + std::to_string(x) +
            ", 0, " + std::to_string(z) + R"(], "components": [
      {"type": "NavMeshAgent", "_speed": 3}, {"type": "RigidBody", "_isKinematic": true},
      {"type": "CapsuleCollider", "_center": [0, 0.9, 0], "_radius": 0.4, "_height": 1.8},
      {"type": "Patrol"}, {"type": "Eyes"}]})";
  }
  return json + "]}";
}

void Install(engine::Engine& e) {
  engine::RegisterPhysicsComponents(e.Registry());
  engine::RegisterNavigationComponents(e.Registry());
  e.Registry().Add<Patrol>("Patrol");
  e.Registry().Add<Eyes>("Eyes");
  e.Registry().Add<Runner>("Runner");
  e.AddSystem<engine::Physics>(e);
  e.AddSystem<engine::Navigation>(e);
}

void BM_LevelFrame(benchmark::State& state) {
  CountLibraryAllocations();
  engine::Harness h({}, Install);
  h.LoadSceneText(Level(), "level");
  h.Step(3000, kFrame);  // warm up: every pair, path and pool size has been seen
  const auto ours = bench::Allocations();
  const auto library = g_libraryAllocations.load();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    h.Step(1, kFrame);
    ++frames;
  }
  const auto perFrame = [frames](std::uint64_t count) {
    return benchmark::Counter(static_cast<double>(count) / static_cast<double>(frames));
  };
  state.counters["allocs_per_frame"] = perFrame(bench::Allocations() - ours);
  state.counters["library_allocs_per_frame"] = perFrame(g_libraryAllocations.load() - library);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
