#pragma once

#include <optional>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class UIRect;

// The on-screen stick. Its object's rectangle is the area it listens in (give it a graphic
// that catches touches, a clear image will do); controls drawn over the area take their own
// touches first. Where a touch begins in the area the base appears, and the knob follows the
// finger within the base's radius (times the handle range); the direction is the knob's
// offset over that radius, of length 0 to 1, up and right positive. Releasing the touch
// hides the base and gives zero. A script's stick command sets the direction directly and
// shows the base at its resting place with the knob pushed that way.
//
// A game pad's left stick drives it too while no finger holds it: the direction is then the
// stick's deflection itself, clamped to length 1, and zero within the pad's dead zone
// (_padDeadZone, default 0.2), where a worn stick rests; the base stays hidden.
class FloatingJoystick : public Component, public PointerTarget {
 public:
  static void Describe(Fields<FloatingJoystick>& f);

  // The script's stick first, then a finger, then the pad.
  Vec2 Direction() const;
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  bool IsHeld() const { return touchId_.has_value(); }

  void OnCreated() override;
  void OnUpdate() override;
  void OnDisabled() override;
  void CheckFields(FieldCheck& check) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event, bool overTarget) override;

 private:
  void Follow(Vec2 screen);
  void Release();
  void ShowKnob(Vec2 direction);
  float Radius() const;

  Handle<UIRect> background_;
  Handle<UIRect> handle_;
  float handleRange_ = 1.0f;
  float deadZone_ = 0.0f;
  float padDeadZone_ = 0.2f;

  std::optional<int> touchId_;
  Vec2 direction_{0.0f};
  Vec2 restPosition_{0.0f};
  bool showingOverride_ = false;
};

}  // namespace engine
