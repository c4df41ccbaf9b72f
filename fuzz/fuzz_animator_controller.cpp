// Feeds arbitrary bytes to the animator controller reader; whatever it accepts is played
// with parameters and steps drawn from the same bytes. Reading must refuse with a message,
// and playing must never crash or touch memory it does not own.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/anim/AnimatorPlayback.h"
#include "engine/anim/ControllerReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ControllerLoad load = engine::ControllerReader::Read(text, "fuzz.json");
  if (!load) {
    if (load.error.empty()) __builtin_trap();
    return 0;
  }

  engine::AnimatorPlayback animator(load.controller);
  int calls = 0;
  animator.BindOperations([&calls](std::string_view) -> engine::AnimatorPlayback::Operation {
    return [&calls] { ++calls; };
  });
  const auto& parameters = load.controller->Parameters();
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (!parameters.empty()) {
      const auto& p = parameters[b % parameters.size()];
      switch (p.kind) {
        case engine::AnimatorController::ParameterKind::Bool: animator.SetBool(p.id, (b & 0x80) != 0); break;
        case engine::AnimatorController::ParameterKind::Float: animator.SetFloat(p.id, (b - 128) / 32.0f); break;
        case engine::AnimatorController::ParameterKind::Int: animator.SetInteger(p.id, b - 128); break;
        case engine::AnimatorController::ParameterKind::Trigger: animator.SetTrigger(p.id); break;
      }
    }
    animator.Update(static_cast<float>(b) / 64.0f);
    const engine::AnimatorPose pose = animator.Pose();
    float weight = 0.0f;
    for (int s = 0; s < pose.sampleCount; ++s) weight += pose.samples[static_cast<std::size_t>(s)].weight;
    if (pose.sampleCount > 0 && !(weight < 1.001f)) __builtin_trap();
    (void)animator.CurrentStateLength();
  }
  return 0;
}
