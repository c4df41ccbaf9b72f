// Bodies: their records, their place in Bullet's world, their poses, moves and forces.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_internal;

namespace {

// Bullet reads a mass of 0 as an immovable body, so masses are held at or above this floor and a
// dynamic body stays movable.
constexpr float kMinMass = 1e-4f;

}  // namespace

// Fills in the record, wraps a Bullet body around a still empty compound and leaves the rest to
// Rebuild, which sets shape, mass and flags and puts the body in the world.
BodyId PhysicsWorld::CreateBody(const BodySettings& settings) {
  Impl& impl = *impl_;
  const BodyId id = impl.bodies.Add();
  Impl::BodyRecord& body = impl.bodies[id.index];
  body.userData = settings.userData;
  body.type = settings.type;
  // A mass that is not finite becomes 1; one that is too small is raised, so -5 is stored as
  // kMinMass.
  body.mass = Finite(settings.mass) ? std::max(settings.mass, kMinMass) : 1.0f;
  body.useGravity = settings.useGravity;
  body.locks = settings.rotationLocks;
  body.neverSleep = settings.neverSleep;
  const Vec3 position = Finite(settings.position) ? settings.position : Vec3{0.0f};
  const btTransform pose = ToBullet(position, Normalised(settings.rotation));
  body.compound = std::make_unique<btCompoundShape>(false);
  body.motion = std::make_unique<BodyMotion>(pose);
  btRigidBody::btRigidBodyConstructionInfo info(body.mass, body.motion.get(), body.compound.get());
  info.m_linearDamping = std::clamp(settings.linearDamping, 0.0f, 1.0f);
  info.m_angularDamping = std::clamp(settings.angularDamping, 0.0f, 1.0f);
  body.rigid = std::make_unique<btRigidBody>(info);
  body.rigid->setUserIndex(kBodyObject);
  // The slot number lets Resolve get from a Bullet object back to this record.
  body.rigid->setUserIndex2(static_cast<int>(id.index));
  // With this flag Bullet's world does not impose its own gravity on the body. ApplyGravity sets
  // it per body instead, so useGravity can differ between bodies.
  body.rigid->setFlags(body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  impl.Rebuild(body);
  return id;
}

// Takes the body apart while its record is still live: joints go first, then touches end, then the
// colliders are detached and made static. The record itself goes last, since every earlier step
// reads it.
void PhysicsWorld::RemoveBody(BodyId id) {
  Impl& impl = *impl_;
  Impl::BodyRecord* body = impl.bodies.Get(id);
  if (!body) return;
  while (!body->joints.empty()) impl.ReleaseJoint(body->joints.back());
  // Must come before the collider list is emptied, because that list is what it walks.
  impl.EndTouchesOfBody(*body);
  impl.RemoveFromWorld(*body);
  const btTransform pose = Impl::ObjectPose(*body);
  // With the list taken away, Rebuild finds nothing to put back into the compound.
  const std::vector<std::uint32_t> attached = std::move(body->colliders);
  body->colliders.clear();
  impl.Rebuild(*body);  // empties the compound before its children can go
  // Rebuild puts an enabled body back into the world. It has to leave again, as Bullet keeps a
  // plain pointer to the rigid body that is about to be destroyed.
  impl.RemoveFromWorld(*body);
  for (std::uint32_t slot : attached) {
    Impl::ColliderRecord& collider = impl.colliders[slot];
    // The placement changes from body space to world space: on an unrotated body at (10, 0, 0), a
    // collider centred at (0, 1, 0) ends up at (10, 1, 0).
    collider.placement = pose * collider.placement;
    // Without a body slot, Refresh treats the collider as static and gives it an object of its own
    // in the world.
    collider.body = kNoSlot;
    collider.child = -1;
    impl.Refresh(slot);
  }
  impl.bodies.Remove(id);
}

bool PhysicsWorld::Exists(BodyId body) const { return impl_->bodies.Contains(body); }

// Solid colliders come and go with the rigid body through Rebuild, while triggers are separate
// objects and are refreshed one by one. Both paths read body->enabled, so the flag is set before
// them.
void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
  Impl& impl = *impl_;
  Impl::BodyRecord* body = impl.bodies.Get(id);
  if (!body || body->enabled == enabled) return;
  if (!enabled) impl.EndTouchesOfBody(*body);
  body->enabled = enabled;
  for (std::uint32_t slot : body->colliders) {
    if (impl.colliders[slot].trigger) impl.Refresh(slot);
  }
  impl.Rebuild(*body);
}

bool PhysicsWorld::BodyEnabled(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body && body->enabled;
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body ? body->type : BodyType::Dynamic;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body || body->type == type) return;
  body->type = type;
  // A kinematic body starts from where it is, without the velocity of its last move.
  body->motion->transform = body->rigid->getWorldTransform();
  // Bullet derives a kinematic body's velocity from the gap between this transform and the motion
  // state's. Making them equal leaves no gap, hence no velocity.
  body->rigid->setInterpolationWorldTransform(body->motion->transform);
  impl_->Rebuild(*body);
}

float PhysicsWorld::Mass(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body ? body->mass : 0.0f;
}

// No rebuild is needed, as the shape stays the same. On a kinematic body the value is only stored,
// and ConfigureBody applies it once the body turns dynamic.
void PhysicsWorld::SetMass(BodyId id, float mass) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body || !Finite(mass)) return;
  body->mass = std::max(mass, kMinMass);
  impl_->ConfigureBody(*body);
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body && body->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body) return;
  body->useGravity = useGravity;
  impl_->ApplyGravity(*body);
  // A sleeping body would otherwise hang where it is after its gravity is switched on.
  body->rigid->activate(true);
}

RotationLocks PhysicsWorld::GetRotationLocks(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body ? body->locks : RotationLocks{};
}

void PhysicsWorld::SetRotationLocks(BodyId id, RotationLocks locks) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body) return;
  body->locks = locks;
  // A factor of 0 stops turning about that world axis: locking x and z gives (0, 1, 0), which
  // leaves only y free.
  body->rigid->setAngularFactor(btVector3(locks.x ? 0 : 1, locks.y ? 0 : 1, locks.z ? 0 : 1));
}

std::uint64_t PhysicsWorld::BodyUserData(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body ? body->userData : 0;
}

// Goes through ObjectPose because the rigid body's own transform includes body.offset, which is
// the collider's placement when the body has a single solid collider.
Vec3 PhysicsWorld::BodyPosition(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body ? FromBullet(Impl::ObjectPose(*body).getOrigin()) : Vec3{0.0f};
}

Quat PhysicsWorld::BodyRotation(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body ? FromBullet(Impl::ObjectPose(*body).getRotation()) : Quat{1, 0, 0, 0};
}

void PhysicsWorld::SetBodyPose(BodyId id, Vec3 position, Quat rotation) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body || !Finite(position)) return;
  impl_->SetPose(*body, ToBullet(position, Normalised(rotation)));
}

// Turns the body now and drops a queued rotation, but keeps a queued position.
void PhysicsWorld::SetBodyRotation(BodyId id, Quat rotation) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body) return;
  btTransform pose = Impl::ObjectPose(*body);
  pose.setRotation(ToBullet(Normalised(rotation)));
  // SetPose clears both move flags. The target position and the queue entry survive it, so
  // restoring this flag is enough to keep the move.
  const bool movePosition = body->hasMovePosition;
  impl_->SetPose(*body, pose);
  if (movePosition) body->hasMovePosition = true;
}

// Several calls before a step overwrite one another and the last position wins. A queued rotation
// is independent and is applied along with it.
void PhysicsWorld::MoveBodyPosition(BodyId id, Vec3 position) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body || !Finite(position)) return;
  body->hasMovePosition = true;
  body->movePosition = ToBullet(position);
  impl_->QueueMove(*body, id.index);
}

void PhysicsWorld::MoveBodyRotation(BodyId id, Quat rotation) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body) return;
  body->hasMoveRotation = true;
  body->moveRotation = ToBullet(Normalised(rotation));
  impl_->QueueMove(*body, id.index);
}

Vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body ? FromBullet(body->rigid->getLinearVelocity()) : Vec3{0.0f};
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body || body->type != BodyType::Dynamic || !Finite(velocity)) return;
  // A sleeping body would ignore the new velocity.
  body->rigid->activate(true);
  body->rigid->setLinearVelocity(ToBullet(velocity));
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body ? FromBullet(body->rigid->getAngularVelocity()) : Vec3{0.0f};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body || body->type != BodyType::Dynamic || !Finite(velocity)) return;
  body->rigid->activate(true);
  // The factor removes the locked axes: with only y free, (1, 2, 3) becomes (0, 2, 0).
  body->rigid->setAngularVelocity(ToBullet(velocity) * body->rigid->getAngularFactor());
}

void PhysicsWorld::AddForce(BodyId id, Vec3 force, ForceMode mode) {
  Impl::BodyRecord* body = impl_->bodies.Get(id);
  if (!body || body->type != BodyType::Dynamic || !Finite(force)) return;
  btRigidBody& rigid = *body->rigid;
  rigid.activate(true);
  const btVector3 f = ToBullet(force);
  // Central forces cause no turning. Force and Acceleration add up until the step, while Impulse
  // and VelocityChange alter the velocity at once. Acceleration is multiplied by the mass to
  // cancel Bullet's division: for 2 kg, 3 becomes a force of 6. An Impulse of 6 changes that
  // body's velocity by 3, a VelocityChange of 6 by 6.
  switch (mode) {
    case ForceMode::Force: rigid.applyCentralForce(f); break;
    case ForceMode::Acceleration: rigid.applyCentralForce(f * body->mass); break;
    case ForceMode::Impulse: rigid.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rigid.setLinearVelocity(rigid.getLinearVelocity() + f); break;
  }
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, Vec3 centre, float radius, ForceMode mode) {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  // Radius is checked for NaN only. An infinite one is allowed and gives the full force, since
  // distance / radius is then 0.
  if (!body || !Finite(force) || !Finite(centre) || std::isnan(radius)) return;
  const Vec3 offset = FromBullet(body->rigid->getCenterOfMassPosition()) - centre;
  const float distance = glm::length(offset);
  if (radius > 0.0f && distance > radius) return;
  // With force 100 and radius 4, a body 1 away gets a falloff of 0.75 and a push of 75; at exactly
  // 4 away it gets 0.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // AddForce also turns away bodies that are not dynamic, so that is not checked above.
  AddForce(id, NormalizedOrZero(offset) * (force * falloff), mode);
}

bool PhysicsWorld::IsAwake(BodyId id) const {
  const Impl::BodyRecord* body = impl_->bodies.Get(id);
  return body && body->rigid->isActive();
}

void PhysicsWorld::WakeUp(BodyId id) {
  if (Impl::BodyRecord* body = impl_->bodies.Get(id)) body->rigid->activate(true);
}

// Goes over children, not colliders, so switched-off colliders and triggers add no bits. A body
// without solid colliders yields 0.
std::uint32_t PhysicsWorld::Impl::LayersOf(const BodyRecord& body) const {
  std::uint32_t bits = 0;
  for (std::uint32_t slot : body.children) bits |= LayerBit(colliders[slot].layer);
  return bits;
}

// A body with a single solid collider has no compound; its transform already is that collider's,
// and child is not used.
btTransform PhysicsWorld::Impl::ChildPlacement(const BodyRecord& body, int child) const {
  if (!body.compoundShape) return body.rigid->getWorldTransform();
  return body.rigid->getWorldTransform() * body.compound->getChildTransform(child);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRecord& body) {
  const bool falls = body.useGravity && body.type == BodyType::Dynamic;
  body.rigid->setGravity(falls ? ToBullet(gravity) : btVector3(0, 0, 0));
}

// Brings the Bullet body in line with the record. The collision shape and world transform must be
// set beforehand, because the inertia is computed from them.
void PhysicsWorld::Impl::ConfigureBody(BodyRecord& body) {
  btRigidBody& rigid = *body.rigid;
  // Both type flags are cleared first, so a body that changes type keeps nothing of the old one.
  int flags =
      rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (body.type == BodyType::Kinematic) {
    rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Mass 0 means infinite mass to Bullet: contacts and forces do not move the body.
    rigid.setMassProps(0, btVector3(0, 0, 0));
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet reads the motion state of a kinematic body only while it is not asleep, so a sleeping
    // one would miss its moves.
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rigid.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    body.rigid->getCollisionShape()->calculateLocalInertia(body.mass, inertia);
    rigid.setMassProps(body.mass, inertia);
    // Forced because the plain setter refuses to leave DISABLE_DEACTIVATION, which a body that was
    // kinematic until now still has.
    rigid.forceActivationState(body.neverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rigid.setDeactivationTime(0);
  }
  // The world-space inertia depends on the mass properties just set and on the current rotation.
  rigid.updateInertiaTensor();
  rigid.setAngularFactor(btVector3(body.locks.x ? 0 : 1, body.locks.y ? 0 : 1, body.locks.z ? 0 : 1));
  // Bullet holds one friction and one restitution per rigid body, so the first solid collider
  // speaks for all of them. Without one, the previous values stay.
  if (!body.children.empty()) {
    const ColliderRecord& first = colliders[body.children.front()];
    rigid.setFriction(first.object->getFriction());
    rigid.setRestitution(first.object->getRestitution());
  }
  ApplyGravity(body);
}

void PhysicsWorld::Impl::AddToWorld(BodyRecord& body) {
  world->addRigidBody(body.rigid.get(), AsFilter(LayersOf(body)), AsFilter(kAllLayers));
  ApplyGravity(body);  // after adding: adding resets a body's gravity
  body.inWorld = true;
  for (std::uint32_t slot : body.joints) AttachJoint(joints[slot]);
}

// Does nothing for a body already outside, so callers need not check. Joints are detached first
// because they refer to the body; AddToWorld attaches them again.
void PhysicsWorld::Impl::RemoveFromWorld(BodyRecord& body) {
  if (!body.inWorld) return;
  for (std::uint32_t slot : body.joints) DetachJoint(joints[slot]);
  world->removeRigidBody(body.rigid.get());
  body.inWorld = false;
}

// Re-adding is how the broadphase learns new layers, types and shapes: it drops the body's
// pairs and asks the filter again.
void PhysicsWorld::Impl::Rebuild(BodyRecord& body) {
  // Both poses are read before anything changes, since they depend on the old offset. They are
  // applied again with the new one further down, so the body does not jump when its offset
  // changes.
  const btTransform pose = ObjectPose(body);
  const btTransform target = MotionTargetPose(body);
  RemoveFromWorld(body);
  btCompoundShape& compound = *body.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  body.children.clear();
  for (std::uint32_t slot : body.colliders) {
    ColliderRecord& collider = colliders[slot];
    collider.child = -1;
    if (!body.enabled || !collider.enabled || collider.trigger) continue;
    // The index in children equals the child index in the compound, because both are filled in the
    // same order. Resolve relies on this.
    collider.child = static_cast<int>(body.children.size());
    body.children.push_back(slot);
  }
  // A single solid collider is used directly as the body's shape; none or several go through the
  // compound.
  body.compoundShape = body.children.size() != 1;
  if (body.compoundShape) {
    for (std::uint32_t slot : body.children)
      compound.addChildShape(colliders[slot].placement, colliders[slot].shape.get());
    body.offset = btTransform::getIdentity();
    body.rigid->setCollisionShape(&compound);
  } else {
    const ColliderRecord& only = colliders[body.children.front()];
    // The rigid body then sits at the collider: with the body at (5, 0, 0) and the placement at
    // (0, 1, 0), Bullet's transform is at (5, 1, 0).
    body.offset = only.placement;
    body.rigid->setCollisionShape(only.shape.get());
  }
  body.offsetInverse = body.offset.inverse();
  body.rigid->setWorldTransform(pose * body.offset);
  body.rigid->setInterpolationWorldTransform(pose * body.offset);
  body.motion->transform = target * body.offset;
  // Comes after shape and transform, which it reads, and before the body enters the world, where
  // its flags matter.
  ConfigureBody(body);
  if (body.enabled) AddToWorld(body);
  body.rigid->activate(true);
}

// Solid colliders move as part of the rigid body's shape. Triggers are separate objects and have
// to be carried along by hand.
void PhysicsWorld::Impl::FollowBody(const BodyRecord& body) {
  for (std::uint32_t slot : body.colliders) {
    ColliderRecord& collider = colliders[slot];
    if (!collider.trigger) continue;
    collider.object->setWorldTransform(ObjectPose(body) * collider.placement);
    if (collider.inWorld) world->updateSingleAabb(collider.object.get());
  }
}

// pose is the object's.
void PhysicsWorld::Impl::SetPose(BodyRecord& body, const btTransform& pose) {
  const btTransform placed = pose * body.offset;
  body.rigid->setWorldTransform(placed);
  // Without this, the jump would look like motion to Bullet's interpolation and to the velocity it
  // derives for kinematic bodies.
  body.rigid->setInterpolationWorldTransform(placed);
  body.motion->transform = placed;
  // A teleport overrides moves queued before it. The entry in pendingMoves may stay, as without
  // these flags it leads back to the current pose.
  body.hasMovePosition = false;
  body.hasMoveRotation = false;
  if (body.inWorld) world->updateSingleAabb(body.rigid.get());
  if (body.type == BodyType::Dynamic) body.rigid->activate(true);
  FollowBody(body);
}

// The flag keeps a body to one entry, however often it is moved before the step.
void PhysicsWorld::Impl::QueueMove(BodyRecord& body, std::uint32_t slot) {
  if (body.moveQueued) return;
  body.moveQueued = true;
  pendingMoves.push_back(slot);
}

void PhysicsWorld::Impl::ApplyMoves() {
  for (std::uint32_t slot : pendingMoves) {
    BodyRecord& body = bodies[slot];
    // Skips bodies removed since queuing. Clearing moveQueued below makes a second entry for the
    // same slot do nothing.
    if (!bodies.LiveAt(slot) || !body.moveQueued) continue;
    body.moveQueued = false;
    // A kinematic body continues from its last target, a dynamic one from where it is now, so a
    // part that was not queued keeps its value.
    btTransform target = body.type == BodyType::Kinematic ? MotionTargetPose(body) : ObjectPose(body);
    if (body.hasMovePosition) target.setOrigin(body.movePosition);
    if (body.hasMoveRotation) target.setRotation(body.moveRotation);
    // Converts the object's pose into the transform Bullet holds, which includes the offset.
    target = target * body.offset;
    body.hasMovePosition = false;
    body.hasMoveRotation = false;
    if (body.type == BodyType::Kinematic) {
      // Bullet reads the target from the motion state and derives the velocity to reach it.
      body.motion->transform = target;
    } else {
      // A dynamic body is placed at its target directly and keeps its velocity.
      body.rigid->setWorldTransform(target);
      body.rigid->setInterpolationWorldTransform(target);
      body.motion->transform = target;
      body.rigid->activate(true);
    }
  }
  pendingMoves.clear();
}

// Walks all attached colliders rather than children, so the touches of triggers end too.
void PhysicsWorld::Impl::EndTouchesOfBody(const BodyRecord& body) {
  for (std::uint32_t slot : body.colliders) tracker.EndTouchesOf(ColliderIdOf(slot));
}

}  // namespace engine
