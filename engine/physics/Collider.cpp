/*
 * Passes a collider's changes and its enabling, disabling and destruction on to the Physics
 * system. Until it has joined a world, setters only store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace engine {

void Collider::SetTrigger(bool isTrigger) {
  if (_isTrigger == isTrigger) return;
  _isTrigger = isTrigger;
  if (physics_ && !id_.IsNone()) {
    physics_->world_.SetColliderTrigger(id_, isTrigger);
    physics_->Deliver();
  }
}

void Collider::SetCenter(Vec3 center) {
  _center = center;
  if (physics_ && listIndex_ >= 0) physics_->Place(*this, physics_->world_.ColliderBody(id_));
}

RigidBody* Collider::AttachedRigidbody() const {
  // Once in the world, the body it was actually placed on answers; before that, the hierarchy
  // does.
  if (physics_ && !id_.IsNone()) return physics_->BodyOf(physics_->world_.ColliderBody(id_));
  return GetComponentInParent<RigidBody>(true);
}

void Collider::CheckMaterial(FieldCheck& check) const {
  if (!(_friction >= 0.0f)) check.Fail("_friction", "must be 0 or more");
  if (!(_bounciness >= 0.0f && _bounciness <= 1.0f)) check.Fail("_bounciness", "must be between 0 and 1");
}

void Collider::OnEnabled() {
  if (Physics* p = GetEngine().GetSystem<Physics>()) p->AddCollider(*this);
}

void Collider::OnDisabled() {
  if (physics_ && listIndex_ >= 0) physics_->DisableCollider(*this);
}

void Collider::OnDestroyed() {
  // Unlike disabling, this does not ask for a list index, so a collider already switched off is
  // removed too.
  if (physics_) physics_->RemoveCollider(*this);
}

}  // namespace engine
