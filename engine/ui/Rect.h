#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: min is the bottom-left corner, max the top-right one.
struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
