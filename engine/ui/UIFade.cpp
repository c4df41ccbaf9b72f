#include "engine/ui/UIFade.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void UIFade::CheckFields(FieldCheck& check) {
  if (!(_fromAlpha >= 0.0f && _fromAlpha <= 1.0f)) check.Fail("_fromAlpha", "must be between 0 and 1");
  if (!(_toAlpha >= 0.0f && _toAlpha <= 1.0f)) check.Fail("_toAlpha", "must be between 0 and 1");
  if (!(_fromScale > 0.0f)) check.Fail("_fromScale", "must be above 0");
  if (!(_duration > 0.0f)) check.Fail("_duration", "must be above 0");
}

void UIFade::OnCreated() { group_ = HandleTo(GetComponent<CanvasGroup>()); }

void UIFade::OnEnabled() {
  scale_ = GetTransform().LocalScale();
  running_ = true;
  Show(0.0f);
  StartRoutine(Run());
}

// Closed half way, a panel opens again from the start; it never stays part-faded or shrunk.
void UIFade::OnDisabled() {
  running_ = false;
  Show(1.0f);
}

void UIFade::Finish() {
  if (!running_) return;
  StopAllRoutines();
  running_ = false;
  Show(1.0f);
}

Routine UIFade::Run() {
  float elapsed = 0.0f;
  while (elapsed < _duration) {
    co_await NextFrame{};
    elapsed += GetEngine().GetTime().FrameDeltaTime();
    Show(std::min(elapsed / _duration, 1.0f));
  }
  running_ = false;
}

void UIFade::Show(float progress) {
  const float eased = 1.0f - (1.0f - progress) * (1.0f - progress) * (1.0f - progress);
  float alpha = _fromAlpha + (_toAlpha - _fromAlpha) * eased;
  // A panel that fades in takes taps from the moment it opens: a group at alpha 0 would count
  // as hidden, and the tap of a quick player would be lost.
  if (_toAlpha > CanvasGroup::kHiddenAlpha) alpha = std::max(alpha, 2.0f * CanvasGroup::kHiddenAlpha);
  if (CanvasGroup* group = group_.Get()) group->SetAlpha(alpha);
  // Left alone unless the fade swells, so that code may size the object as it likes.
  if (_fromScale != 1.0f) GetTransform().SetLocalScale(scale_ * (_fromScale + (1.0f - _fromScale) * eased));
}

}  // namespace engine
