#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator;

// Moves its object while the animator on it or above it plays one state: from the local
// placement the object came alive with to a designer-set one, over the state's first pass, and
// back when the animator leaves the state. Simple models pose this way: a door leaf swinging
// open about its hinge, a gate sliding up, a car pulling away. Colliders on the object follow it.
class StateTransform : public Component {
 public:
  static void Describe(Fields<StateTransform>& f) {
    f.Field("_state", &StateTransform::_state)
        .Field("_localPosition", &StateTransform::_localPosition)
        .Field("_localRotation", &StateTransform::_localRotation)
        .Field("_progress", &StateTransform::_progress);
  }

  void CheckFields(FieldCheck& check) override;
  void OnCreated() override;
  void OnLateUpdate() override;

 private:
  std::string _state;
  Vec3 _localPosition{0.0f};
  Vec3 _localRotation{0.0f};  // Euler degrees
  // How far along the object stands (0 at rest, 1 at the given placement) over the state's
  // normalised time 0..1; no keys for a straight line.
  Curve _progress;

  Handle<Animator> animator_;
  std::int32_t stateId_ = 0;
  Vec3 restPosition_{0.0f};
  Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Quat targetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // How far along the object stands, 0 at rest; the placement is written only when it changes,
  // so a resting object does not count as moved.
  float applied_ = 0.0f;
};

}  // namespace engine
