// The frame cost of the engine core: a scene of 2,000 objects, each with a component that
// works every frame (moves its object, subscribes to nothing, runs a routine now and then);
// and what switching subscribing components off and on costs.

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

std::string SceneOf(int objects, const std::string& type = "Spinner") {
  std::string json = R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i) json += ",";
    json += R"({"name": "O)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 50) + ", 0, " +
            std::to_string(i / 50) + R"(], "components": [{"type": ")" + type + R"("}]})";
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

// A component that hears four events and a tick stream while enabled, switched off and on again:
// what a pooled object pays for its subscriptions each time it is reused.
class Subscriber : public engine::Component {
 public:
  static inline engine::Event<> Shout;
  static inline engine::Event<int> Count;

  void OnEnabled() override {
    WhileEnabled(Shout.Subscribe(this, &Subscriber::Hear));
    WhileEnabled(Shout.Subscribe(this, &Subscriber::HearAgain));
    WhileEnabled(Count.Subscribe(this, &Subscriber::Add));
    WhileEnabled(Count.Subscribe(this, &Subscriber::Add));
    WhileEnabled(GetEngine().EveryUpdate().Subscribe([this] { ++heard_; }));
  }

 private:
  void Hear() { ++heard_; }
  void HearAgain() { ++heard_; }
  void Add(int n) { heard_ += n; }

  int heard_ = 0;
};

void BM_ToggleSubscribers(benchmark::State& state) {
  engine::Harness h({}, [](engine::Engine& e) { e.Registry().Add<Subscriber>("Subscriber"); });
  h.LoadSceneText(SceneOf(100, "Subscriber"));
  std::vector<Subscriber*> subscribers;
  h.GetEngine().ActiveScene()->FindComponents(subscribers);
  h.Step();
  const auto toggle = [&] {
    for (Subscriber* s : subscribers) s->SetEnabled(false);
    for (Subscriber* s : subscribers) s->SetEnabled(true);
  };
  for (int i = 0; i < 10; ++i) toggle();  // warm up
  const auto before = bench::Allocations();
  std::uint64_t toggles = 0;
  for (auto _ : state) {
    toggle();
    toggles += subscribers.size();
  }
  state.counters["allocs_per_toggle"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(toggles));
}
BENCHMARK(BM_ToggleSubscribers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
