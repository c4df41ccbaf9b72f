#pragma once

#include <cstdint>
#include <limits>

namespace engine {

// A slot index plus the generation the slot had when the record was made: an id whose record
// was removed stays invalid even after its slot is reused. Tag only keeps kinds of id apart.
template <class Tag>
struct SlotId {
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t index = kNone;
  std::uint32_t generation = 0;

  bool IsNone() const { return index == kNone; }
  friend bool operator==(const SlotId&, const SlotId&) = default;
};

}  // namespace engine
