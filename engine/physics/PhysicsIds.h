#pragma once

#include <cstdint>

#include "engine/core/SlotId.h"

namespace engine {

// Stable references to the records of a PhysicsWorld.
using BodyId = SlotId<struct BodyTag>;
using ColliderId = SlotId<struct ColliderTag>;

using JointId = SlotId<struct JointTag>;

// Layers 0..31; a mask has bit n set for layer n.
inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

}  // namespace engine
