// The cost of animation per frame: a level's worth of animators playing the game's hero and
// guard controllers (blends, crossfades, footstep events), and a camera shake.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "AllocationCounter.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CameraShake.h"
#include "engine/app/Harness.h"

namespace {

// Stands beside each Animator, feeding its parameters and receiving the calls its clips make by
// name.
class Feet : public engine::Component {
 public:
  static void Describe(engine::Fields<Feet>& f) {
    // All five names lead to the same trivial counter, so the handlers add next to nothing to the
    // measured time.
    f.Operation("PerformStep", &Feet::Count)
        .Operation("Shoot", &Feet::Count)
        .Operation("TriggerAfterShotSound", &Feet::Count)
        .Operation("TryToEquipNextWeapon", &Feet::Count)
        .Operation("Capture", &Feet::Count);
  }
  // Drives the parameters the way the game's components do: every frame a speed, now and
  // then a change of mood.
  void OnUpdate() override {
    auto* animator = GetComponent<engine::Animator>();
    ++frame_;
    // Swings between 0 and 1, one full wave in about 628 frames, so that the speed changes every
    // frame.
    animator->SetFloat(kSpeed, 0.5f + 0.5f * std::sin(static_cast<float>(frame_) * 0.01f));
    // Flips every 90 frames: 90 / 90 is odd and gives false at frame 90, then frame 180 gives
    // true.
    if (frame_ % 90 == 0) animator->SetBool(kWalk, (frame_ / 90) % 2 == 0);
    if (frame_ % 150 == 0) animator->SetTrigger(kKnife);
  }
  void Count() { ++calls_; }

 private:
  // Hashed at compile time, so that no string is hashed during a frame.
  static constexpr std::int32_t kSpeed = engine::HashName("Speed");
  static constexpr std::int32_t kWalk = engine::HashName("Walk");
  static constexpr std::int32_t kKnife = engine::HashName("Knife");
  int frame_ = 0;
  int calls_ = 0;
};

std::string SceneOf(int animators) {
  std::string json = R"({"objects": [)";
  for (int i = 0; i < animators; ++i) {
    if (i) json += ",";
    // Every fourth animator is a hero, starting with the first: 200 animators make 50 heroes and
    // 150 guards.
    json += R"({"name": "A)" + std::to_string(i) + R"(", "components": [{"type": "Animator", "_controller": ")" +
            (i % 4 == 0 ? "hero" : "guard") + R"("}, {"type": "Feet"}]})";
  }
  return json + "]}";
}

void BM_Animators(benchmark::State& state) {
  engine::Harness h({}, [](engine::Engine& e) {
    engine::RegisterAnimComponents(e.Registry());
    e.AddSystem<engine::AnimationSystem>(e);
    e.Registry().Add<Feet>("Feet");
  });
  h.LoadSceneText(SceneOf(static_cast<int>(state.range(0))));
  // Warm-up: 300 frames take in three writes of Walk and two Knife triggers, so that first-time
  // allocations there stay out of the count.
  h.Step(300);
  // Read after the scene is loaded and warmed up, so that only the timed loop's allocations are
  // divided by its frames.
  const auto before = bench::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    h.Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_Animators)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CameraShake(benchmark::State& state) {
  engine::CameraShake shake(5);
  const auto before = bench::Allocations();
  int frame = 0;
  for (auto _ : state) {
    // Starts a new shake on the first frame and then every 30 frames, half a second at this step,
    // so that shakes keep being added while earlier ones are updated.
    if (frame++ % 30 == 0) shake.ShakeOnce(3.0f, 2.0f, 0.1f, 2.0f);
    shake.Update(1.0f / 60.0f);
    // Keeps the compiler from dropping the offset, which nothing else reads.
    benchmark::DoNotOptimize(shake.RotationOffset());
  }
  // A total for the whole run, not a rate per frame; with no warm-up, it includes whatever the
  // first shake allocates.
  const auto allocations = bench::Allocations() - before;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations));
  state.counters["active"] = shake.ActiveCount();
}
BENCHMARK(BM_CameraShake)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
