#include "engine/ui/Button.h"

#include "engine/scene/DumpWriter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"

namespace engine {

void Button::Describe(Fields<Button>& f) {
  f.Field("_interactable", &Button::interactable_);
  f.Field("_targetGraphic", &Button::targetGraphic_);
  f.Field("_normalColor", &Button::normalColor_);
  f.Field("_pressedColor", &Button::pressedColor_);
  f.Field("_disabledColor", &Button::disabledColor_);
}

bool Button::IsInteractable() const {
  if (!interactable_ || !IsEnabled()) return false;
  const UIRect* rect = rect_.Get();
  return !rect || rect->GroupsInteractable();
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick_.Invoke();
  return true;
}

Color Button::StateColor() const {
  if (!IsInteractable()) return disabledColor_;
  return pressed_ ? pressedColor_ : normalColor_;
}

void Button::DumpState(DumpWriter& out) const {
  out.Bool("interactable", interactable_).Bool("usable", IsInteractable());
}

void Button::OnCreated() {
  if (!targetGraphic_) targetGraphic_ = HandleTo(GetComponent<Graphic>());
  rect_ = HandleTo(GetComponent<UIRect>());
}

void Button::OnEnabled() {
  if (Graphic* g = targetGraphic_.Get()) g->SetTintSource(this);
}

void Button::OnDisabled() {
  pressed_ = false;
  if (Graphic* g = targetGraphic_.Get()) g->SetTintSource(nullptr);
}

void Button::OnPointerDown(const PointerEvent&) { pressed_ = IsInteractable(); }

void Button::OnPointerUp(const PointerEvent&, bool overTarget) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (wasPressed && overTarget) Click();
}

}  // namespace engine
