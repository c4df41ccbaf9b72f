// The cost of a frame of guards: the guardhouse scaled up to 20 guards (and, as a stress level,
// to 200), each walking a loop of four patrol points over the navmesh with its cone, its mark and
// its states, and every second a few of them stopping to search after a noise (the detection
// state: a question mark, a turn, a wait, then the patrol again from its first point). The hero
// stands away in a closed corner, so that nobody catches it and the level goes on. Physics,
// navigation, animation and the UI's bookkeeping are all part of the frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/Harness.h"
#include "game/GameComponents.h"
#include "game/enemies/EnemiesContainer.h"
#include "game/enemies/Enemy.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Each guard walks a square of this side in a cell of this size.
constexpr float kLoop = 6.0f;
constexpr float kCell = 10.0f;

nlohmann::json Box(const std::string& name, engine::Vec3 at, engine::Vec3 scale, bool obstacle) {
  nlohmann::json box = {{"name", name}, {"position", {at.x, at.y, at.z}}, {"scale", {scale.x, scale.y, scale.z}},
                        {"components", {{{"type", "BoxCollider"}}, {{"type", "MeshFilter"}, {"_mesh", "Box"}},
                                        {{"type", "MeshRenderer"}, {"_materials", {obstacle ? "Wall" : "Floor"}}}}}};
  if (obstacle) box["layer"] = "Obstacles";
  return box;
}

// The guardhouse's services, camera, hero and walls around a yard of side cells × cells, a
// guard in every cell but the hero's corner, and a wall in each cell to walk round.
std::string Guardhouse(int guards) {
  const int cells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(guards + 1))));
  const float side = kCell * static_cast<float>(cells);
  nlohmann::json roster = nlohmann::json::array();
  nlohmann::json walls = nlohmann::json::array();
  for (int i = 0; i < guards; ++i) {
    const int cell = i + 1;
    const float x = kCell * (static_cast<float>(cell % cells) + 0.5f) - side * 0.5f;
    const float z = kCell * (static_cast<float>(cell / cells) + 0.5f) - side * 0.5f;
    nlohmann::json points = nlohmann::json::array();
    const float corners[4][2] = {{0, 0}, {kLoop, 0}, {kLoop, kLoop}, {0, kLoop}};
    for (int p = 0; p < 4; ++p)
      points.push_back({{"name", std::to_string(p)}, {"position", {corners[p][0], 0, corners[p][1]}}});
    // At its first point, a corner of the loop round the cell's pillar.
    roster.push_back({{"template", "Guard"}, {"name", "Guard " + std::to_string(i)},
                      {"position", {x - kLoop * 0.5f, 0, z - kLoop * 0.5f}}, {"addChildren", {{"Points", points}}}});
    walls.push_back(Box("Pillar " + std::to_string(i), {x, 1.25f, z}, {1.5f, 2.5f, 1.5f}, true));
  }
  const float corner = -side * 0.5f + kCell * 0.5f;
  // The hero's corner is closed off: nobody sees or hears it there.
  walls.push_back(Box("Pen East", {corner + kCell * 0.5f, 1.25f, corner}, {0.5f, 2.5f, kCell}, true));
  walls.push_back(Box("Pen North", {corner, 1.25f, corner + kCell * 0.5f}, {kCell, 2.5f, 0.5f}, true));
  nlohmann::json floor = Box("Floor", {0, -0.5f, 0}, {side, 1, side}, false);
  floor["components"].push_back({{"type", "NavMeshSurface"}, {"_floorLayers", {"Default"}}, {"_obstacleLayers", {"Obstacles"}},
                                 {"_maxAgents", guards + 8}});
  const nlohmann::json scene = {
      {"objects",
       {{{"template", "LevelServices"}, {"name", "Services"}, {"addChildren", {{"EnemiesContainer", roster}}}},
        {{"template", "Hud"}, {"name", "HUD"}},
        {{"name", "Context"},
         {"components", {{{"type", "PlayerMovementInstaller"}, {"_playerMovement", "Hero"}},
                         {{"type", "FloatingJoystickInstaller"}, {"_floatingJoystick", "HUD/Joystick"}}}}},
        {{"name", "Camera"}, {"tag", "MainCamera"}, {"position", {corner, 16, corner - 8}}, {"rotation", {62, 0, 0}},
         {"components", {{{"type", "Camera"}}, {{"type", "CameraShaker"}}}}},
        floor,
        {{"name", "Walls"}, {"children", walls}},
        {{"template", "Hero"}, {"name", "Hero"}, {"position", {corner - 2, 0, corner - 2}}}}}};
  return scene.dump();
}

std::unique_ptr<engine::Harness> StartGuardhouse(int guards) {
  auto h = std::make_unique<engine::Harness>(engine::EngineOptions{}, [](engine::Engine& e) {
    engine::InstallEngine(e, {});
    game::InstallGame(e);
  });
  h->GetEngine().LoadBuild();
  h->LoadSceneText(Guardhouse(guards), "guardhouse");
  return h;
}

// Every second the next few guards in turn stop to search.
class Searches {
 public:
  explicit Searches(engine::Harness& h) : h_(h) {
    for (engine::Transform* child : h.Find("Services/EnemiesContainer")->GetTransform().Children())
      guards_.push_back(child->GetObject().GetComponent<game::Enemy>());
  }

  void Step() {
    if (++frames_ % 60 == 0) {
      for (int i = 0; i < kPerSecond; ++i) {
        game::Enemy& guard = *guards_[next_];
        if (guard.CurrentState() == guard.PatrollingState()) guard.ChangeState(guard.DetectionState());
        next_ = (next_ + 1) % guards_.size();
      }
    }
    h_.Step(1, kFrame);
  }

 private:
  static constexpr int kPerSecond = 3;
  engine::Harness& h_;
  std::vector<game::Enemy*> guards_;
  std::size_t next_ = 0;
  int frames_ = 0;
};

void BM_Guards(benchmark::State& state) {
  const auto h = StartGuardhouse(static_cast<int>(state.range(0)));
  Searches searches(*h);
  // Warm up until every guard has been round its loop and searched once.
  for (int i = 0; i < 1800; ++i) searches.Step();
  const auto before = bench::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    searches.Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
  int patrolling = 0;
  int searching = 0;
  for (engine::Transform* child : h->Find("Services/EnemiesContainer")->GetTransform().Children()) {
    const std::string state_ = child->GetObject().GetComponent<game::Enemy>()->StateName();
    patrolling += state_ == "Patrolling";
    searching += state_ == "Detection";
  }
  state.counters["patrolling"] = patrolling;
  state.counters["searching"] = searching;
}
BENCHMARK(BM_Guards)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
