/*
 * Keeps a body's settings in its own fields and passes changes on to the physics world while it
 * has a body there, which Owner() decides. Setters of settings store the value first and then
 * forward it, so it is kept without a body, while velocities, forces and wake-ups go to the world
 * alone and are dropped when there is none. Placement is read from the world, or from the object's
 * transform without a body. Enabling, disabling and destroying hand the component to Physics.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"

namespace engine {

void RigidBody::Describe(Fields<RigidBody>& f) {
  f.Field("_mass", &RigidBody::_mass)
      .Field("_isKinematic", &RigidBody::_isKinematic)
      .Field("_useGravity", &RigidBody::_useGravity)
      .Field("_freezeRotationX", &RigidBody::_freezeRotationX)
      .Field("_freezeRotationY", &RigidBody::_freezeRotationY)
      .Field("_freezeRotationZ", &RigidBody::_freezeRotationZ)
      .Field("_drag", &RigidBody::_drag)
      .Field("_angularDrag", &RigidBody::_angularDrag);
}

// The conditions are written as !(in range) so that NaN fails too.
void RigidBody::CheckFields(FieldCheck& check) {
  if (!(_mass > 0.0f)) check.Fail("_mass", "must be above 0");
  if (!(_drag >= 0.0f && _drag <= 1.0f)) check.Fail("_drag", "must be between 0 and 1");
  if (!(_angularDrag >= 0.0f && _angularDrag <= 1.0f)) check.Fail("_angularDrag", "must be between 0 and 1");
}

// A set physics_ is not enough: without a body id there is nothing in the world to address.
Physics* RigidBody::Owner() const { return id_.IsNone() ? nullptr : physics_; }

// Built from the fields alone, so it gives the full settings with or without a body.
BodySettings RigidBody::Settings() const {
  BodySettings s;
  s.type = _isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
  s.mass = _mass;
  s.useGravity = _useGravity;
  s.rotationLocks = FreezeRotation();
  s.linearDamping = _drag;
  s.angularDamping = _angularDrag;
  return s;
}

void RigidBody::DumpState(DumpWriter& out) const { out.Vector("velocity", Velocity()); }

Vec3 RigidBody::Velocity() const {
  const Physics* p = Owner();
  return p ? p->World().LinearVelocity(id_) : Vec3{0.0f};
}

void RigidBody::SetVelocity(Vec3 velocity) {
  if (Physics* p = Owner()) p->World().SetLinearVelocity(id_, velocity);
}

Vec3 RigidBody::AngularVelocity() const {
  const Physics* p = Owner();
  return p ? p->World().AngularVelocity(id_) : Vec3{0.0f};
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
  if (Physics* p = Owner()) p->World().SetAngularVelocity(id_, velocity);
}

void RigidBody::SetKinematic(bool kinematic) {
  _isKinematic = kinematic;
  if (Physics* p = Owner()) p->World().SetBodyType(id_, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

void RigidBody::SetMass(float mass) {
  // A refused mass leaves both the field and the body as they were. Infinity passes the first
  // test, so isfinite is needed as well.
  if (!(mass > 0.0f) || !std::isfinite(mass)) return;
  _mass = mass;
  if (Physics* p = Owner()) p->World().SetMass(id_, mass);
}

void RigidBody::SetUseGravity(bool useGravity) {
  _useGravity = useGravity;
  if (Physics* p = Owner()) p->World().SetUseGravity(id_, useGravity);
}

void RigidBody::SetFreezeRotation(RotationLocks locks) {
  _freezeRotationX = locks.x;
  _freezeRotationY = locks.y;
  _freezeRotationZ = locks.z;
  if (Physics* p = Owner()) p->World().SetRotationLocks(id_, locks);
}

Vec3 RigidBody::Position() const {
  const Physics* p = Owner();
  return p ? p->World().BodyPosition(id_) : GetTransform().Position();
}

Quat RigidBody::Rotation() const {
  const Physics* p = Owner();
  return p ? p->World().BodyRotation(id_) : GetTransform().Rotation();
}

void RigidBody::SetPosition(Vec3 position) {
  GetTransform().SetPosition(position);
  if (Physics* p = Owner()) {
    // The pose takes both parts, so the body's own rotation is handed back unchanged.
    p->World().SetBodyPose(id_, position, p->World().BodyRotation(id_));
    // Read after the transform is written, so that it names the version the body already matches.
    syncedVersion_ = GetTransform().Version();
  }
}

void RigidBody::SetRotation(Quat rotation) {
  GetTransform().SetRotation(rotation);
  if (Physics* p = Owner()) {
    p->World().SetBodyRotation(id_, rotation);
    syncedVersion_ = GetTransform().Version();
  }
}

void RigidBody::MovePosition(Vec3 position) {
  if (Physics* p = Owner()) {
    p->World().MoveBodyPosition(id_, position);
  } else {
    // Without a body there is no step to wait for: the object moves at once.
    GetTransform().SetPosition(position);
  }
}

void RigidBody::MoveRotation(Quat rotation) {
  if (Physics* p = Owner()) {
    p->World().MoveBodyRotation(id_, rotation);
  } else {
    GetTransform().SetRotation(rotation);
  }
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  if (Physics* p = Owner()) p->World().AddForce(id_, force, mode);
}

void RigidBody::AddExplosionForce(float force, Vec3 centre, float radius, ForceMode mode) {
  if (Physics* p = Owner()) p->World().AddExplosionForce(id_, force, centre, radius, mode);
}

bool RigidBody::IsSleeping() const {
  const Physics* p = Owner();
  // Having no body counts as not sleeping.
  return p && !p->World().IsAwake(id_);
}

void RigidBody::WakeUp() {
  if (Physics* p = Owner()) p->World().WakeUp(id_);
}

void RigidBody::OnEnabled() {
  if (Physics* p = GetEngine().GetSystem<Physics>()) p->AddBody(*this);
}

void RigidBody::OnDisabled() {
  if (physics_) physics_->DisableBody(*this);
}

void RigidBody::OnDestroyed() {
  // Tests physics_ rather than Owner(), as OnDisabled does, so Physics is told even when id_ is
  // none.
  if (physics_) physics_->RemoveBody(*this);
}

}  // namespace engine
