#pragma once

#include <cstdint>
#include <limits>

namespace engine {

// Stable references to the records of a PhysicsWorld. A slot index plus a generation: an id
// whose record was removed stays invalid even after its slot is reused.
struct BodyId {
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t index = kNone;
  std::uint32_t generation = 0;

  bool IsNone() const { return index == kNone; }
  friend bool operator==(const BodyId&, const BodyId&) = default;
};

struct ColliderId {
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t index = kNone;
  std::uint32_t generation = 0;

  bool IsNone() const { return index == kNone; }
  friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

struct JointId {
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t index = kNone;
  std::uint32_t generation = 0;

  bool IsNone() const { return index == kNone; }
  friend bool operator==(const JointId&, const JointId&) = default;
};

// Layers 0..31; a mask has bit n set for layer n.
inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

}  // namespace engine
