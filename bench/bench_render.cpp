// Frame cost of the renderer off screen at 540 x 960, shadow pass included: on a busy level of
// 200 boxes, 20 characters (body, head, arms, legs, blob shadow) and 20 vision cones, seen from
// the game's camera; and on each level of the build list as the game plays it, with its draw
// calls.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/Harness.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/GameComponents.h"

namespace {

using namespace engine;

std::string Vec(float x, float y, float z) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.3f, %.3f, %.3f]", static_cast<double>(x), static_cast<double>(y),
                static_cast<double>(z));
  return buf;
}

// Appended rather than added up: GCC 12 at -O3 reads that chain as a copy out of bounds (a
// false -Warray-bounds).
std::string Renderer(const char* mesh, const char* material) {
  std::string s = R"({"type": "MeshFilter", "_mesh": ")";
  s.append(mesh).append(R"("}, {"type": "MeshRenderer", "_materials": [")").append(material).append(R"("]})");
  return s;
}

// Two arms and two legs, as the game's characters have.
std::string Limbs(const char* material) {
  std::string s;
  const char* limbs[] = {R"("position": [-0.45, 1.0, 0], "scale": [0.18, 0.22, 0.18])",
                         R"("position": [0.45, 1.0, 0], "scale": [0.18, 0.22, 0.18])",
                         R"("position": [-0.17, 0.27, 0], "scale": [0.24, 0.27, 0.24])",
                         R"("position": [0.17, 0.27, 0], "scale": [0.24, 0.27, 0.24])"};
  for (int i = 0; i < 4; ++i)
    s.append(R"({"name": "Limb )")
        .append(std::to_string(i))
        .append(R"(", )")
        .append(limbs[i])
        .append(R"(, "components": [)")
        .append(Renderer("Capsule", material))
        .append("]},");
  return s;
}

// With shadows off the sun draws no shadow map: the difference is the shadow pass's cost.
std::string BusyLevel(bool shadows) {
  std::string s = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 22, -16], "rotation": [55, 0, 0],
     "components": [{"type": "Camera"}]},
    {"name": "Sun", "rotation": [60, 30, 0], "components": [{"type": "Light", "_shadowStrength": )" +
                  std::string(shadows ? "1" : "0") + R"(}]},
    {"name": "Floor", "scale": [4, 1, 4], "components": [)" + Renderer("Plane", "Floor") + "]}";
  Random random(7);
  for (int i = 0; i < 200; ++i) {
    const float x = random.Range(-18.0f, 18.0f), z = random.Range(-18.0f, 18.0f);
    const bool wide = i % 2 == 0;
    s += ",\n{\"name\": \"Box " + std::to_string(i) + "\", \"position\": " + Vec(x, 0.75f, z) +
         ", \"scale\": " + Vec(wide ? 3.0f : 0.6f, 1.5f, wide ? 0.6f : 3.0f) + ", \"components\": [" +
         Renderer("Box", "Wall") + "]}";
  }
  for (int i = 0; i < 20; ++i) {
    const float x = -15.0f + 1.5f * static_cast<float>(i), z = (i % 2 == 0) ? -6.0f : 6.0f;
    const char* body = i == 0 ? "Hero" : "Guard";
    s += ",\n{\"name\": \"Character " + std::to_string(i) + "\", \"position\": " + Vec(x, 0.0f, z) +
         ", \"components\": [{\"type\": \"BlobShadow\"}], \"children\": [" +
         "{\"name\": \"Body\", \"position\": [0, 0.8, 0], \"scale\": [0.8, 0.4, 0.8], \"components\": [" +
         Renderer("Capsule", body) + "]}," + "{\"name\": \"Head\", \"position\": [0, 1.45, 0], \"scale\": [0.5, 0.5, 0.5], \"components\": [" +
         Renderer("Sphere", body) + "]}," + Limbs(body) +
         "{\"name\": \"Cone\", \"position\": [0, 0.02, 0], \"components\": [{\"type\": \"MeshFilter\"}, "
         "{\"type\": \"MeshRenderer\", \"_materials\": [\"VisionCone\"]}]}]}";
  }
  return s + "]}";
}

// A fan of 60 rays like a guard's vision cone, some cut short as if by walls.
void BuildCone(Mesh& mesh, float phase) {
  static constexpr int kRays = 60;
  Vec3 vertices[kRays + 2];
  std::uint32_t triangles[kRays * 3];
  vertices[0] = Vec3{0.0f};
  for (int i = 0; i <= kRays; ++i) {
    const float reach = (i + static_cast<int>(phase)) % 17 < 4 ? 2.5f : 6.0f;
    vertices[i + 1] = DirectionFromYaw(-45.0f + 90.0f * static_cast<float>(i) / kRays) * reach;
  }
  for (std::uint32_t k = 0; k < kRays; ++k) {
    triangles[k * 3] = 0;
    triangles[k * 3 + 1] = k + 1;
    triangles[k * 3 + 2] = k + 2;
  }
  mesh.Clear();
  mesh.SetVertices(vertices);
  mesh.SetTriangles(triangles);
  mesh.RecalculateNormals();
}

class BusyScene {
 public:
  explicit BusyScene(bool shadows) {
    Window::Settings settings;
    settings.offscreen = true;
    std::string error;
    window_ = Window::Open(settings, error);
    if (!window_) return;
    harness_ = std::make_unique<Harness>(EngineOptions{}, [this](Engine& engine) {
      RegisterRenderComponents(engine.Registry());
      RegisterRenderAssets(engine.GetAssets());
      engine.AddSystem<RenderSystem>(engine, window_.get());
    });
    harness_->LoadSceneText(BusyLevel(shadows), "busy");
    for (int i = 0; i < 20; ++i) {
      auto mesh = std::make_shared<Mesh>("View Mesh");
      mesh->SetDynamic(true);
      BuildCone(*mesh, static_cast<float>(i));
      harness_->Get<MeshFilter>("Character " + std::to_string(i) + "/Cone")->SetMesh(mesh);
      cones_.push_back(mesh);
    }
  }

  bool Ready() const {
    const RenderSystem* system = harness_ ? harness_->GetEngine().GetSystem<RenderSystem>() : nullptr;
    return system != nullptr && system->CanDraw();
  }

  void Frame(float conePhase) {
    if (conePhase >= 0.0f)
      for (std::size_t i = 0; i < cones_.size(); ++i) BuildCone(*cones_[i], conePhase + static_cast<float>(i));
    harness_->Step();
    glFinish();  // count the drawing itself, not just handing it over
  }

  const Renderer::Stats& Stats() const { return harness_->GetEngine().GetSystem<RenderSystem>()->LastFrame(); }

 private:
  std::unique_ptr<Window> window_;
  std::unique_ptr<Harness> harness_;
  std::vector<std::shared_ptr<Mesh>> cones_;
};

void Report(benchmark::State& state, const Renderer::Stats& stats, std::uint64_t allocationsInLoop) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocationsInLoop) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
  state.counters["culled"] = stats.culled;
}

void BM_BusyLevelFrame(benchmark::State& state) {
  BusyScene scene(state.range(0) != 0);
  if (!scene.Ready()) {
    state.SkipWithError("no GL context off screen");
    return;
  }
  scene.Frame(-1.0f);  // the first frame uploads the meshes and sizes the buffers
  const auto before = bench::Allocations();
  for (auto _ : state) scene.Frame(-1.0f);
  Report(state, scene.Stats(), bench::Allocations() - before);
}
BENCHMARK(BM_BusyLevelFrame)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BusyLevelFrameWithConeRebuilds(benchmark::State& state) {
  BusyScene scene(true);
  if (!scene.Ready()) {
    state.SkipWithError("no GL context off screen");
    return;
  }
  float phase = 0.0f;
  scene.Frame(phase);
  const auto before = bench::Allocations();
  for (auto _ : state) scene.Frame(phase += 1.0f);
  Report(state, scene.Stats(), bench::Allocations() - before);
}
BENCHMARK(BM_BusyLevelFrameWithConeRebuilds)->Unit(benchmark::kMillisecond);

// A shipped level, by its build index, with the whole game running in an offscreen window; the
// frames after the level has settled, the hero standing still.
void BM_ShippedLevelFrame(benchmark::State& state) {
  engine::Harness h(EngineOptions{}, [](Engine& e) {
    InstallEngine(e, {.window = true, .offscreen = true});
    game::InstallGame(e);
  });
  Engine& e = h.GetEngine();
  const RenderSystem* system = e.GetSystem<RenderSystem>();
  if (system == nullptr || !system->CanDraw()) {
    state.SkipWithError("no GL context off screen");
    return;
  }
  e.LoadBuild();
  const int index = static_cast<int>(state.range(0));
  if (index >= e.SceneCount()) {
    state.SkipWithError("the build has no such scene");
    return;
  }
  state.SetLabel(e.ScenePath(index));
  e.LoadSceneNow(index);
  h.Step(30);
  glFinish();
  const auto before = bench::Allocations();
  for (auto _ : state) {
    h.Step();
    glFinish();
  }
  Report(state, system->LastFrame(), bench::Allocations() - before);
}
BENCHMARK(BM_ShippedLevelFrame)->DenseRange(1, 16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
