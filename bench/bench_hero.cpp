// The cost of a frame of the hideout while the hero runs its rounds: onto the red wall, into
// the bush, through the green and the pink zone and back, so that hugging, hiding and crawling
// begin and end again and again, colour blends run and the pointer places its arrow; the hero is
// animated and posed, and dust rises behind it. Physics, the UI and the render system's
// bookkeeping (no window) are part of the frame. Armed, the hero carries a rifle, whose search
// for a guard within its 7 m runs every frame, meets the hideout's walls and finds nobody.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "AllocationCounter.h"
#include "Hideout.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "game/weapons/Weapon.h"

namespace {

constexpr std::array<engine::Vec2, 5> kRounds{{{-5.2f, 4.0f}, {1.5f, 6.5f}, {5.0f, 2.5f}, {5.0f, 7.0f}, {0.0f, 0.0f}}};

// Steers the stick toward the next stop of the round; a stop the hero cannot reach (it presses
// against the wall) counts as reached after two seconds.
class Rounds {
 public:
  explicit Rounds(engine::Harness& h) : h_(h), hero_(*h.Find("Hero")) {}

  void Step() {
    const engine::Vec3 at = hero_.GetTransform().Position();
    const engine::Vec2 to = kRounds[next_] - engine::Vec2{at.x, at.z};
    if (glm::length(to) < 0.5f || ++frames_ > 120) {
      next_ = (next_ + 1) % kRounds.size();
      frames_ = 0;
    }
    h_.GetInput().SetStickOverride(engine::NormalizedOrZero(to));
    h_.Step();
  }

 private:
  engine::Harness& h_;
  engine::Object& hero_;
  std::size_t next_ = 0;
  int frames_ = 0;
};

void RunRounds(benchmark::State& state, engine::Harness& h) {
  Rounds rounds(h);
  // Warm up for two rounds: every routine frame size and contact list has been seen.
  for (int i = 0; i < 1200; ++i) rounds.Step();
  const auto before = bench::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    rounds.Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
}

void BM_HideoutFrame(benchmark::State& state) {
  const auto h = bench::StartHideout();
  RunRounds(state, *h);
}
BENCHMARK(BM_HideoutFrame)->Unit(benchmark::kMicrosecond);

void BM_ArmedHideoutFrame(benchmark::State& state) {
  const auto h = bench::StartHideout();
  engine::Engine& e = h->GetEngine();
  const engine::TemplateRef rifle{&e.GetTemplate("Rifle")};
  e.ActiveScene()->GetContainer().Instantiate(rifle).GetComponent<game::Weapon>()->Interact();
  RunRounds(state, *h);
}
BENCHMARK(BM_ArmedHideoutFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
