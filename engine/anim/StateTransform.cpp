/*
 * Moves an object between its resting placement and given target values by one weight. Creation
 * captures the rest values and looks up the animator and the canvas group; each late update
 * computes the weight from the animator's state and time, and blends the given channels when it
 * has changed.
 */
#include "engine/anim/StateTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Hash.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void StateTransform::CheckFields(FieldCheck& check) {
  if (_state.empty()) check.Fail("_state", "names no state of the animator to move in");
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
  if (_alpha && !(*_alpha >= 0.0f && *_alpha <= 1.0f)) check.Fail("_alpha", "must be from 0 to 1");
  if (_alpha && !GetComponent<CanvasGroup>())
    check.Fail("_alpha", "fades the CanvasGroup on its object, and this object has none");
}

void StateTransform::OnCreated() {
  animator_ = HandleTo(GetComponentInParent<Animator>(true));
  group_ = HandleTo(GetComponent<CanvasGroup>());
  stateId_ = HashName(_state);
  const Transform& transform = GetTransform();
  restPosition_ = transform.LocalPosition();
  restRotation_ = transform.LocalRotation();
  restScale_ = transform.LocalScale();
  if (const CanvasGroup* group = group_.Get()) restAlpha_ = group->Alpha();
  if (_localRotation) targetRotation_ = FromEuler(*_localRotation);
}

// Outside the state the weight is 0, so the next late update puts the object back at rest without
// easing. Past the first pass the clamp holds the time at 1.
float StateTransform::Weight() const {
  const Animator* animator = animator_.Get();
  if (!animator || !animator->IsInState(stateId_)) return 0.0f;
  const float t = std::clamp(animator->NormalizedTime(), 0.0f, 1.0f);
  if (_progress.Empty()) return t;
  const float weight = _progress.Evaluate(t);
  // A NaN weight would spoil the placement and never equal applied_, so a non-finite value counts
  // as rest.
  return std::isfinite(weight) ? weight : 0.0f;
}

void StateTransform::OnLateUpdate() {
  if (!animator_) return;
  const float w = Weight();
  if (w == applied_) return;
  applied_ = w;
  Transform& transform = GetTransform();
  if (_localPosition) transform.SetLocalPosition(glm::mix(restPosition_, *_localPosition, w));
  // Slerp takes the shorter way round: a target 270 degrees from rest is reached by turning 90 the
  // other way.
  if (_localRotation) transform.SetLocalRotation(glm::slerp(restRotation_, targetRotation_, w));
  if (_localScale) transform.SetLocalScale(glm::mix(restScale_, *_localScale, w));
  if (CanvasGroup* group = group_.Get(); group && _alpha) group->SetAlpha(restAlpha_ + (*_alpha - restAlpha_) * w);
}

}  // namespace engine
