// The frame cost of the engine core: a scene of 2,000 objects, each with a component that
// works every frame (moves its object, subscribes to nothing, runs a routine now and then).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/app/Harness.h"

namespace {

class Spinner : public engine::Component {
 public:
  void OnUpdate() override {
    auto& t = GetTransform();
    angle_ += GetEngine().GetTime().DeltaTime() * 90.0f;
    t.SetLocalRotation(engine::FromYaw(angle_));
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3(0.0f, 0.0f, 0.001f));
    if (++frames_ % 30 == 0) StartRoutine(Blink());
  }

 private:
  engine::Routine Blink() {
    co_await engine::Seconds(0.1f);
    co_await engine::NextFrame{};
  }

  float angle_ = 0.0f;
  int frames_ = 0;
};

std::string SceneOf(int objects) {
  std::string json = R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i) json += ",";
    json += R"({"name": "O)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 50) + ", 0, " +
            std::to_string(i / 50) + R"(], "components": [{"type": "Spinner"}]})";
  }
  return json + "]}";
}

void BM_Frame2000Objects(benchmark::State& state) {
  engine::Harness h({}, [](engine::Engine& e) { e.Registry().Add<Spinner>("Spinner"); });
  h.LoadSceneText(SceneOf(2000));
  h.Step(120);  // warm up: every routine frame size has been seen once
  const auto before = bench::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    h.Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
