/*
 * Turns pointer events into clicks and animates the press. Pointer down marks the button pressed
 * and subscribes StepPress to the engine's frames; pointer up clears the mark and may click, while
 * StepPress carries on until the button is back at its own size and then ends its subscription.
 * The object's scale is restScale_ times factor_, so restScale_ must be taken only when no press
 * is moving. Colours are not pushed: the graphic is given this button as its tint source.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"

namespace engine {

void Button::Describe(Fields<Button>& f) {
  f.Field("_interactable", &Button::interactable_);
  f.Field("_targetGraphic", &Button::targetGraphic_);
  f.Field("_normalColor", &Button::normalColor_);
  f.Field("_pressedColor", &Button::pressedColor_);
  f.Field("_disabledColor", &Button::disabledColor_);
  f.Field("_pressedScale", &Button::pressedScale_);
  f.Field("_pressTime", &Button::pressTime_);
}

void Button::CheckFields(FieldCheck& check) {
  // Written as a negated range so that NaN, which fails every comparison, is refused as well.
  if (!(pressedScale_ > 0.0f && pressedScale_ <= 1.0f)) check.Fail("_pressedScale", "must be above 0 and at most 1");
  if (!(pressTime_ >= 0.0f) || !std::isfinite(pressTime_)) check.Fail("_pressTime", "must be 0 or more seconds");
}

bool Button::IsInteractable() const {
  if (!interactable_ || !IsEnabled()) return false;
  const UIRect* rect = rect_.Get();
  // Without a UIRect there are no groups to ask, and the button's own state decides.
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

// Switched off half way through a press, it stands at its own size again.
void Button::OnDisabled() {
  pressed_ = false;
  if (Graphic* g = targetGraphic_.Get()) g->SetTintSource(nullptr);
  // restScale_ is known only once a press has begun to move, so the scale is left alone otherwise.
  if (pressing_.Active()) {
    pressing_.Dispose();
    SetFactor(1.0f);
  }
}

void Button::OnPointerDown(const PointerEvent&) {
  pressed_ = IsInteractable();
  // While a press still moves, the object's scale is the shrunken one; taking it as restScale_
  // would make the button smaller with each quick tap. The running subscription simply turns round
  // towards the new target.
  if (!pressed_ || pressedScale_ == 1.0f || pressing_.Active()) return;
  restScale_ = GetTransform().LocalScale();
  pressing_ = GetEngine().EveryFrame().Subscribe(this, &Button::StepPress);
}

void Button::OnPointerUp(const PointerEvent& event, bool overTarget) {
  const bool wasPressed = pressed_;
  // Cleared before the click, so listeners already see the button as released.
  pressed_ = false;
  if (wasPressed && (overTarget || OnRestArea(event.position))) Click();
}

void Button::StepPress() {
  const float target = pressed_ ? pressedScale_ : 1.0f;
  // The speed covers the whole way in _pressTime: from 1 to 0.92 in 0.08 s, a frame of 0.016 s
  // moves the factor by 0.016, so five frames reach the bottom. With a time of 0 the step of 1
  // gets there in one frame.
  const float step =
      pressTime_ > 0.0f ? (1.0f - pressedScale_) * GetEngine().GetTime().RealDeltaTime() / pressTime_ : 1.0f;
  // Clamping to the target makes the factor land on exactly 1, which the test for the end of the
  // press relies on.
  const float factor = factor_ < target ? std::min(factor_ + step, target) : std::max(factor_ - step, target);
  SetFactor(factor);
  if (!pressed_ && factor == 1.0f) pressing_.Dispose();
}

void Button::SetFactor(float factor) {
  factor_ = factor;
  GetTransform().SetLocalScale(restScale_ * factor);
}

// The pressed button stands smaller about its pivot, where its Transform stands in screen
// pixels: a point on it at its own size is that point drawn in towards the pivot by the press.
bool Button::OnRestArea(Vec2 screen) const {
  const UIRect* rect = rect_.Get();
  if (!rect || factor_ == 1.0f) return false;
  const Vec3 pivot = GetTransform().Position();
  const Vec2 origin{pivot.x, pivot.y};
  // At factor 0.92, a touch 100 pixels from the pivot is tested at 92 pixels, where that part of
  // the button is drawn now.
  return rect->ContainsScreenPoint(origin + (screen - origin) * factor_);
}

}  // namespace engine
