/*
 * Carries a joint's fields and enabled state to the physics system, which makes and removes the
 * joint itself. Switching on hands the joint to Physics, which sets physics_ and, once the bodies
 * are in the world, id_; switching off or destroying takes it back. World, and through it
 * HingeJoint::Angle, relies on IsHolding, since the world's record can go while the component
 * stays.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

// The range test is negated so that NaN, which fails both comparisons, is reported too.
void CheckSpan(FieldCheck& check, const char* field, float degrees) {
  if (!(degrees >= 0.0f && degrees <= 180.0f)) check.Fail(field, "must be between 0 and 180 degrees");
}

}  // namespace

// A set id_ is not enough: the world drops a joint when one of its bodies goes, while id_ keeps
// its old value, so the world is asked as well.
bool Joint::IsHolding() const {
  return physics_ && !id_.IsNone() && physics_->World().Exists(id_);
}

const PhysicsWorld* Joint::World() const { return IsHolding() ? &physics_->World() : nullptr; }

void Joint::CheckFields(FieldCheck& check) {
  const RigidBody* own = GetComponent<RigidBody>();
  if (!own) check.Fail("_connectedBody", "a joint needs a RigidBody on its own object");
  if (own && _connectedBody.Get() == own) check.Fail("_connectedBody", "names the joint's own body");
  if (!(glm::length(_axis) > 1e-5f)) check.Fail("_axis", "must not be zero");
}

void Joint::SetConnectedBody(RigidBody* body) {
  _connectedBody = HandleTo(body);
  holdsTwoBodies_ = body != nullptr;
}

// Reads the handle at creation. If the other body goes later the flag stays true, and
// Physics::Connect then refuses the joint.
void Joint::OnCreated() { holdsTwoBodies_ = _connectedBody.Get() != nullptr; }

void Joint::OnEnabled() {
  if (Physics* p = GetEngine().GetSystem<Physics>()) p->AddJoint(*this);
}

void Joint::OnDisabled() {
  if (physics_) physics_->RemoveJoint(*this);
}

void Joint::OnDestroyed() {
  if (physics_) physics_->RemoveJoint(*this);
}

void HingeJoint::Describe(Fields<HingeJoint>& f) {
  DescribeJoint(f);
  f.Field("_useLimits", &HingeJoint::_useLimits)
      .Field("_lowerLimit", &HingeJoint::_lowerLimit)
      .Field("_upperLimit", &HingeJoint::_upperLimit);
}

void HingeJoint::CheckFields(FieldCheck& check) {
  Joint::CheckFields(check);
  if (!(_lowerLimit >= -180.0f && _lowerLimit <= 180.0f)) check.Fail("_lowerLimit", "must be between -180 and 180 degrees");
  if (!(_upperLimit >= _lowerLimit && _upperLimit <= 180.0f))
    check.Fail("_upperLimit", "must be between _lowerLimit and 180 degrees");
}

float HingeJoint::Angle() const {
  const PhysicsWorld* world = World();
  return world ? world->HingeAngle(Id()) : 0.0f;
}

JointSettings HingeJoint::KindSettings() const {
  JointSettings s;
  s.type = JointType::Hinge;
  s.useLimits = _useLimits;
  s.lowerLimit = _lowerLimit;
  s.upperLimit = _upperLimit;
  return s;
}

void ConeTwistJoint::Describe(Fields<ConeTwistJoint>& f) {
  DescribeJoint(f);
  f.Field("_swingAxis", &ConeTwistJoint::_swingAxis)
      .Field("_swingSpan1", &ConeTwistJoint::_swingSpan1)
      .Field("_swingSpan2", &ConeTwistJoint::_swingSpan2)
      .Field("_twistSpan", &ConeTwistJoint::_twistSpan);
}

void ConeTwistJoint::CheckFields(FieldCheck& check) {
  Joint::CheckFields(check);
  // The cross product shrinks to zero when the axes are parallel or one is zero: (1, 0, 0) with
  // (2, 0, 0) gives 0 and fails, with (1, 1, 0) it gives length 1 and passes.
  if (!(glm::length(glm::cross(_axis, _swingAxis)) > 1e-5f)) check.Fail("_swingAxis", "must lie across _axis");
  CheckSpan(check, "_swingSpan1", _swingSpan1);
  CheckSpan(check, "_swingSpan2", _swingSpan2);
  CheckSpan(check, "_twistSpan", _twistSpan);
}

JointSettings ConeTwistJoint::KindSettings() const {
  JointSettings s;
  s.type = JointType::ConeTwist;
  s.swingSpan1 = _swingSpan1;
  s.swingSpan2 = _swingSpan2;
  s.twistSpan = _twistSpan;
  s.swingAxis = _swingAxis;
  return s;
}

}  // namespace engine
