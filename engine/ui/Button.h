#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Graphic;
class UIRect;

// A control that clicks when a touch that began on it ends on it. While pressed or unusable it
// tints its target graphic (by default the graphic on its own object).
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

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  // "interactable", its own flag, and "usable", whether a tap would click it now.
  void DumpState(DumpWriter& out) const override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event, bool overTarget) override;

 private:
  bool interactable_ = true;
  Handle<Graphic> targetGraphic_;
  Color normalColor_ = Color::White();
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  ClickEvent onClick_;
  Handle<UIRect> rect_;
  bool pressed_ = false;
};

}  // namespace engine
