#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator;
class CanvasGroup;

// Poses its object while the animator on it or above it plays one state: from the placement
// (and opacity) the object came alive with to designer-set ones, over the state's first pass,
// and back when the animator leaves the state. Simple models pose this way (a door leaf
// swinging open about its hinge, a gate sliding up, a car pulling away, colliders following),
// and so do UI pieces (a pop-up that grows and fades).
//
// Each channel is written only when it is given: the local position, rotation and scale, and
// the alpha of the CanvasGroup on the object. The progress curve is how far along the object
// stands over the state's first pass (normalised time 0 to 1, weight 0 at rest, 1 at the given
// values); left out, a straight line. Weights beyond 0..1 overshoot, for a pop.
class StateTransform : public Component {
 public:
  static void Describe(Fields<StateTransform>& f) {
    f.Field("_state", &StateTransform::_state)
        .Field("_localPosition", &StateTransform::_localPosition)
        .Field("_localRotation", &StateTransform::_localRotation)
        .Field("_localScale", &StateTransform::_localScale)
        .Field("_alpha", &StateTransform::_alpha)
        .Field("_progress", &StateTransform::_progress);
  }

  void CheckFields(FieldCheck& check) override;
  void OnCreated() override;
  void OnLateUpdate() override;

 private:
  float Weight() const;

  std::string _state;
  std::optional<Vec3> _localPosition;
  std::optional<Vec3> _localRotation;  // Euler degrees
  std::optional<Vec3> _localScale;
  std::optional<float> _alpha;  // 0..1
  // How far along the object stands (0 at rest, 1 at the given values) over the state's
  // normalised time 0..1; no keys for a straight line.
  Curve _progress;

  Handle<Animator> animator_;
  Handle<CanvasGroup> group_;
  std::int32_t stateId_ = 0;
  Vec3 restPosition_{0.0f};
  Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Quat targetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 restScale_{1.0f};
  float restAlpha_ = 1.0f;
  // How far along the object stands, 0 at rest; the placement is written only when it changes,
  // so a resting object does not count as moved.
  float applied_ = 0.0f;
};

}  // namespace engine
