#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// What one layer of an animator is showing, for the renderer to pose a simple model:
// a few weighted poses (walk, run, crouch, crawl, hug, attack, shoot, fall, ...), each at a
// phase of its clip. The weights add up to 1; a crossfade contributes the poses of the state
// being left, a 1D blend the two clips around its parameter. Views stay valid as long as
// the controller does.
struct AnimatorPose {
  struct Sample {
    std::string_view pose;     // the clip's pose name
    std::int32_t poseId = 0;   // HashName(pose)
    float phase = 0.0f;        // 0 to 1 through the clip
    float weight = 0.0f;
  };
  static constexpr int kMaxSamples = 4;

  std::string_view state;  // the current state's name, empty without a controller
  std::string_view tag;
  float normalizedTime = 0.0f;  // of the current state; whole numbers count finished loops
  float transition = 1.0f;      // progress of the crossfade into the current state; 1 when none
  std::array<Sample, kMaxSamples> samples{};
  int sampleCount = 0;
};

}  // namespace engine
