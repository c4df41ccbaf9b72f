#pragma once

#include "engine/core/Math.h"

namespace engine {

// What the UI needs of the main camera to place world-space canvases on the screen.
struct UICamera {
  Mat4 viewProjection{1.0f};  // world to clip space, GL's -1..1 depth range
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along its +Z with +Y up
};

}  // namespace engine
