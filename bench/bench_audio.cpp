// The cost of sound: a frame's update of every source, a restart, and synthesising clips
// at load.

#include <benchmark/benchmark.h>

#include <string>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SoundRecipe.h"
#include "AllocationCounter.h"
#include "engine/assets/Assets.h"
#include "engine/audio/SoundSynth.h"

namespace {


// One frame of a busy level: every player of the scene playing, more than there are voices.
void AdvanceFrame(benchmark::State& state) {
  engine::AudioDevice device({.output = engine::AudioOutput::Loopback, .voices = 32});
  engine::Assets content(SNEAK_CONTENT_DIR);
  const auto clip = engine::SoundSynth::LoadClip("car", content);
  std::vector<std::unique_ptr<engine::AudioPlayer>> players;
  for (int i = 0; i < state.range(0); ++i) {
    players.push_back(std::make_unique<engine::AudioPlayer>(device));
    players.back()->SetClip(clip);
    players.back()->SetLoop(true);
    players.back()->Play();
  }
  const auto before = bench::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    device.Update(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(AdvanceFrame)->Arg(16)->Arg(64);

// A footstep: Play on a playing player restarts its voice.
void RestartPlaying(benchmark::State& state) {
  engine::AudioDevice device({.output = engine::AudioOutput::Loopback, .voices = 32});
  engine::AudioPlayer player(device);
  engine::Assets content(SNEAK_CONTENT_DIR);
  player.SetClip(engine::SoundSynth::LoadClip("footstep", content));
  player.Play();
  const auto before = bench::Allocations();
  std::uint64_t plays = 0;
  for (auto _ : state) {
    player.Play();
    ++plays;
  }
  state.counters["allocs_per_play"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(plays));
}
BENCHMARK(RestartPlaying);

// Load time: synthesising one sound from its recipe.
void SynthesiseRecipe(benchmark::State& state, const char* name) {
  const std::string file = "sounds/" + std::string(name) + ".json";
  const engine::SoundRecipe recipe = engine::SoundRecipe::Parse(engine::Assets(SNEAK_CONTENT_DIR).ReadText(file), file);
  for (auto _ : state) benchmark::DoNotOptimize(engine::SoundSynth::Render(recipe));
}
BENCHMARK_CAPTURE(SynthesiseRecipe, pistol, "pistol")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SynthesiseRecipe, car, "car")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SynthesiseRecipe, hum, "hum")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
