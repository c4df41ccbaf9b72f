#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Graphic;
class UIRect;

// A control that clicks when a touch that began on it ends on it. While pressed or unusable it
// tints its target graphic (by default the graphic on its own object). Pressed, it also sinks
// under the finger: its object's scale eases down to _pressedScale of its own over _pressTime
// seconds and back up as the touch ends, in real time, so that it presses in a paused game's
// menus too (1 for a button that does not move). A touch that ends where the button stood at
// its own size clicks, though the pressed button has drawn in from under it.
class Button : public Component, public PointerTarget {
 public:
  static void Describe(Fields<Button>& f);

  ClickEvent& OnClick() { return onClick_; }

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // Usable now: its own switch, the groups above it, and the component being enabled.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  // Clicks as a finished tap would, when usable; says whether it clicked.
  bool Click();

  // The tint of the target graphic for the button's state.
  Color StateColor() const;
  // How far down the button is pressed: 1 at its own size, _pressedScale fully pressed.
  float PressFactor() const { return factor_; }

  void CheckFields(FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  // "interactable", its own flag, and "usable", whether a tap would click it now.
  void DumpState(DumpWriter& out) const override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event, bool overTarget) override;

 private:
  // Moves the press on by a frame, while the button is pressed or on its way back up.
  void StepPress();
  void SetFactor(float factor);
  // Whether a screen point lies on the button as it stands at its own size.
  bool OnRestArea(Vec2 screen) const;

  bool interactable_ = true;
  Handle<Graphic> targetGraphic_;
  Color normalColor_ = Color::White();
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale_ = 0.92f;
  float pressTime_ = 0.08f;  // seconds, down or up
  ClickEvent onClick_;
  Handle<UIRect> rect_;
  bool pressed_ = false;
  float factor_ = 1.0f;
  Vec3 restScale_{1.0f};  // the object's own scale, taken as a press begins from rest
  Subscription pressing_;
};

}  // namespace engine
