#include "engine/app/Harness.h"

#include <cmath>

namespace engine {

Harness::Harness(EngineOptions options, const Setup& setup) : engine_(std::move(options)) {
  if (setup) setup(engine_);
}

void Harness::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_.Frame(dt);
}

void Harness::RunFor(float seconds, float dt) {
  Step(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
}

Object* Harness::Find(std::string_view path) const {
  Scene* scene = engine_.ActiveScene();
  return scene ? scene->Find(path) : nullptr;
}

}  // namespace engine
