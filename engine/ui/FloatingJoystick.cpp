/*
 * Merges a script's stick, a finger and a game pad into one direction, and keeps the base and knob
 * in step with the first two. A finger is followed by its touch id: each accepted press or drag
 * goes through Follow, which stores the direction and moves the knob, and Release undoes both.
 * Direction reads the script's stick and the pad afresh on each call, while OnUpdate only mirrors
 * the script's stick on screen. OnCreated must run before anything moves the base, as it records
 * the resting place.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/scene/Engine.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {

Vec2 ClampLength(Vec2 v) {
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

}  // namespace

void FloatingJoystick::Describe(Fields<FloatingJoystick>& f) {
  f.Field("_background", &FloatingJoystick::background_);
  f.Field("_handle", &FloatingJoystick::handle_);
  f.Field("_handleRange", &FloatingJoystick::handleRange_);
  f.Field("_deadZone", &FloatingJoystick::deadZone_);
  f.Field("_padDeadZone", &FloatingJoystick::padDeadZone_);
}

Vec2 FloatingJoystick::Direction() const {
  const Input& input = GetEngine().GetInput();
  if (const auto& stick = input.StickOverride()) return ClampLength(*stick);
  if (touchId_) return direction_;
  // The dead zone cuts off without rescaling: at 0.2, a deflection of 0.19 gives zero and 0.21
  // gives 0.21.
  const Vec2 pad = ClampLength(input.PadStick());
  return glm::length(pad) < padDeadZone_ ? Vec2(0.0f) : pad;
}

void FloatingJoystick::OnCreated() {
  if (UIRect* base = background_.Get()) {
    restPosition_ = base->AnchoredPosition();
    base->GetObject().SetActive(false);
  }
}

void FloatingJoystick::OnUpdate() {
  const auto& stick = GetEngine().GetInput().StickOverride();
  if (stick && !touchId_) {
    UIRect* base = background_.Get();
    if (base && !showingOverride_) {
      base->SetAnchoredPosition(restPosition_);
      base->GetObject().SetActive(true);
    }
    showingOverride_ = true;
    ShowKnob(ClampLength(*stick));
  } else if (!stick && showingOverride_) {
    showingOverride_ = false;
    // While a finger still holds the stick only the flag is cleared; the finger's own release then
    // hides the base.
    if (!touchId_) Release();
  }
}

void FloatingJoystick::OnDisabled() { Release(); }

void FloatingJoystick::CheckFields(FieldCheck& check) {
  if (!background_) check.Fail("_background", "the joystick needs its base");
  if (!handle_) check.Fail("_handle", "the joystick needs its knob");
  // Written as a negated comparison so that NaN fails too.
  if (!(handleRange_ >= 0.0f)) check.Fail("_handleRange", "must be 0 or more");
  if (!(deadZone_ >= 0.0f && deadZone_ < 1.0f)) check.Fail("_deadZone", "must be at least 0 and below 1");
  if (!(padDeadZone_ >= 0.0f && padDeadZone_ < 1.0f)) check.Fail("_padDeadZone", "must be at least 0 and below 1");
}

void FloatingJoystick::OnPointerDown(const PointerEvent& event) {
  if (touchId_) return;
  touchId_ = event.touchId;
  if (UIRect* base = background_.Get()) {
    Transform& t = base->GetTransform();
    // Only x and y follow the touch; the base keeps its depth.
    t.SetPosition({event.position, t.Position().z});
    base->GetObject().SetActive(true);
  }
  Follow(event.position);
}

void FloatingJoystick::OnPointerDrag(const PointerEvent& event) {
  if (touchId_ == event.touchId) Follow(event.position);
}

void FloatingJoystick::OnPointerUp(const PointerEvent& event, bool) {
  if (touchId_ == event.touchId) Release();
}

void FloatingJoystick::Follow(Vec2 screen) {
  UIRect* base = background_.Get();
  const float radius = Radius();
  // A base without width would make the division below meaningless.
  if (!base || radius <= 0.0f) return;
  // In the base's own units, so a scaled or turned canvas measures the same.
  const Vec3 local = base->GetTransform().InverseTransformPoint({screen, base->GetTransform().Position().z});
  // With a radius of 100, a finger 50 to the right gives 0.5, and one 150 to the right gives 1.5,
  // cut to 1.
  Vec2 input = ClampLength(Vec2(local) / radius);
  if (glm::length(input) < deadZone_) input = Vec2(0.0f);
  direction_ = input;
  ShowKnob(input);
}

void FloatingJoystick::Release() {
  touchId_.reset();
  direction_ = Vec2(0.0f);
  ShowKnob(direction_);
  if (UIRect* base = background_.Get()) {
    // The script's stick is still on show, so the base stays up and the next update pushes the
    // knob out again.
    if (showingOverride_) return;
    base->GetObject().SetActive(false);
    base->SetAnchoredPosition(restPosition_);
  }
}

void FloatingJoystick::ShowKnob(Vec2 direction) {
  if (UIRect* knob = handle_.Get()) knob->SetAnchoredPosition(direction * Radius() * handleRange_);
}

float FloatingJoystick::Radius() const {
  const UIRect* base = background_.Get();
  return base ? base->LocalRect().Size().x * 0.5f : 0.0f;
}

}  // namespace engine
