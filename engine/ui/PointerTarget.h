#pragma once

#include "engine/core/Math.h"

namespace engine {

// One touch as the UI sees it.
struct PointerEvent {
  int touchId = 0;
  Vec2 position{0.0f};  // screen pixels from the bottom-left corner
};

// A component that takes touches pressed on its object's graphics or on those of its children
// (buttons, the joystick). The event system sends a touch to the first enabled target found
// from the topmost graphic under it upwards, and keeps sending that touch there until it ends.
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
  // overTarget: the touch ended over this same target.
  virtual void OnPointerUp(const PointerEvent& /*event*/, bool /*overTarget*/) {}
};

}  // namespace engine
