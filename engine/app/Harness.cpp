/*
 * Drives an engine by hand: construction picks a data folder and runs the caller's setup, and
 * every step is one engine frame with a fixed time.
 */
#include "engine/app/Harness.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>

namespace engine {

namespace {

// Each harness saves into a folder of its own, so tests never touch the player's saves.
EngineOptions WithScratchData(EngineOptions options) {
  if (options.dataDir.empty()) {
    static int counter = 0;
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("sneak-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(options.dataDir);
  }
  return options;
}

}  // namespace

Harness::Harness(EngineOptions options, const Setup& setup)
    : ownsDataDir_(options.dataDir.empty()), engine_(WithScratchData(std::move(options))) {
  if (setup) setup(engine_);
}

Harness::~Harness() {
  if (!ownsDataDir_) return;
  std::error_code ec;
  std::filesystem::remove_all(engine_.DataDir(), ec);
}

void Harness::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_.Frame(dt);
}

void Harness::RunFor(float seconds, float dt) {
  // Rounding can put an exact quotient just over a whole number; the small subtraction keeps 1 s
  // at 1/60 s to 60 frames, not 61.
  Step(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
}

Object* Harness::Find(std::string_view path) const {
  Scene* scene = engine_.ActiveScene();
  return scene ? scene->Find(path) : nullptr;
}

}  // namespace engine
