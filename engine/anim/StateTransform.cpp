#include "engine/anim/StateTransform.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Hash.h"

namespace engine {

void StateTransform::CheckFields(FieldCheck& check) {
  if (_state.empty()) check.Fail("_state", "names no state of the animator to move in");
}

void StateTransform::OnCreated() {
  animator_ = HandleTo(GetComponentInParent<Animator>(true));
  stateId_ = HashName(_state);
  restPosition_ = GetTransform().LocalPosition();
  restRotation_ = GetTransform().LocalRotation();
  targetRotation_ = FromEuler(_localRotation);
}

void StateTransform::OnLateUpdate() {
  const Animator* animator = animator_.Get();
  if (!animator) return;
  float t = 0.0f;
  if (animator->IsInState(stateId_)) {
    t = std::clamp(animator->NormalizedTime(), 0.0f, 1.0f);
    if (!_progress.Empty()) t = _progress.Evaluate(t);
  }
  if (t == applied_) return;
  applied_ = t;
  Transform& transform = GetTransform();
  transform.SetLocalPosition(glm::mix(restPosition_, _localPosition, t));
  transform.SetLocalRotation(glm::slerp(restRotation_, targetRotation_, t));
}

}  // namespace engine
