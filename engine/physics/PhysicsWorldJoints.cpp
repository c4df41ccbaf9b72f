// Joints: Bullet's hinge and cone-twist constraints between two bodies, or a body and the world.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_internal;

namespace {

// A unit vector square to unit, as close to hint as can be.
Vec3 SquareTo(Vec3 unit, Vec3 hint) {
  // Taking away the hint's part along unit leaves the part square to it: unit (1, 0, 0) with hint
  // (1, 1, 0) gives (0, 1, 0).
  Vec3 across = NormalizedOrZero(hint - unit * glm::dot(hint, unit));
  // A zero hint, or one parallel to unit, leaves nothing to normalise. The cross product then
  // supplies a direction, using kRight for a nearly vertical unit because crossing that with kUp
  // would itself come close to zero.
  if (across == Vec3{0.0f}) across = NormalizedOrZero(glm::cross(unit, std::abs(unit.y) < 0.9f ? kUp : kRight));
  return across;
}

// The joint's frame in the world, at its anchor. Bullet turns a hinge about the frame's z axis,
// and twists a cone-twist about its x axis, swinging about z (the first span) and y.
btTransform JointFrame(const JointSettings& s) {
  // An axis that is zero or not finite falls back to kRight, so the basis below is never built
  // from a useless direction.
  Vec3 axis = Finite(s.axis) ? NormalizedOrZero(s.axis) : Vec3{0.0f};
  if (axis == Vec3{0.0f}) axis = kRight;
  const Vec3 swing = SquareTo(axis, Finite(s.swingAxis) ? s.swingAxis : kUp);
  Vec3 x, y, z;
  if (s.type == JointType::Hinge) {
    z = axis;
    x = swing;
    // z cross x keeps the basis right-handed, which a rotation matrix needs; the other branch uses
    // the same order.
    y = glm::cross(z, x);
  } else {
    x = axis;
    z = swing;
    y = glm::cross(z, x);
  }
  // btMatrix3x3 takes its elements row by row, so this order makes x, y and z the columns.
  const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  return btTransform(basis, ToBullet(Finite(s.anchor) ? s.anchor : Vec3{0.0f}));
}

// Limits that are not finite count as 0, the rest are held within half a turn: 270 degrees becomes
// 180, which is pi.
float Radians(float degrees) { return glm::radians(std::clamp(Finite(degrees) ? degrees : 0.0f, -180.0f, 180.0f)); }

}  // namespace

// Everything that can be refused is checked before a slot is taken, so a failed call returns an
// empty id and leaves the pool alone. A missing body and a joint from a body to itself are both
// refused.
JointId PhysicsWorld::CreateJoint(const JointSettings& settings) {
  Impl& impl = *impl_;
  if (!impl.bodies.Contains(settings.body)) return {};
  const bool toWorld = settings.connectedBody.IsNone();
  if (!toWorld && (!impl.bodies.Contains(settings.connectedBody) || settings.connectedBody == settings.body)) return {};
  const JointId id = impl.joints.Add();
  Impl::JointRecord& joint = *impl.joints.Get(id);
  Impl::BodyRecord& body = *impl.bodies.Get(settings.body);
  joint.type = settings.type;
  joint.body = settings.body.index;
  joint.connected = toWorld ? kNoSlot : settings.connectedBody.index;
  joint.collide = settings.enableCollision;
  const btTransform frame = JointFrame(settings);
  // Both sides store the same world frame relative to where the bodies are now, so the current
  // arrangement is the one in which the joint is at rest. With no second body the world frame is
  // kept as it is.
  joint.frameOnBody = Impl::ObjectPose(body).inverse() * frame;
  joint.frameOnConnected = toWorld ? frame : Impl::ObjectPose(impl.bodies[joint.connected]).inverse() * frame;
  btRigidBody& a = impl.RigidOf(joint.body);
  btRigidBody& b = impl.RigidOf(joint.connected);
  const btTransform inA = impl.InBulletFrame(joint.body, joint.frameOnBody);
  const btTransform inB = impl.InBulletFrame(joint.connected, joint.frameOnConnected);
  if (settings.type == JointType::Hinge) {
    auto hinge = std::make_unique<btHingeConstraint>(a, b, inA, inB);
    if (settings.useLimits) {
      const float low = Radians(settings.lowerLimit);
      // Bullet reads a lower limit above the upper one as no limit at all. Raising the upper one
      // avoids that: 30 and -10 become 30 and 30, which holds the hinge at 30 degrees.
      hinge->setLimit(low, std::max(low, Radians(settings.upperLimit)));
    }
    joint.constraint = std::move(hinge);
  } else {
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
    // The spans are set whatever useLimits says; that switch is read for hinges only.
    cone->setLimit(Radians(settings.swingSpan1), Radians(settings.swingSpan2), Radians(settings.twistSpan));
    joint.constraint = std::move(cone);
  }
  // Both bodies list the joint, and ReleaseJoint takes it off both lists again.
  body.joints.push_back(id.index);
  if (!toWorld) impl.bodies[joint.connected].joints.push_back(id.index);
  // If a body is out of the simulation this does nothing, and the joint exists but waits outside
  // Bullet's world.
  impl.AttachJoint(joint);
  return id;
}

void PhysicsWorld::RemoveJoint(JointId id) {
  // ReleaseJoint takes a bare slot and can't tell a stale id, so the id is checked here.
  if (impl_->joints.Get(id)) impl_->ReleaseJoint(id.index);
}

bool PhysicsWorld::Exists(JointId joint) const { return impl_->joints.Contains(joint); }

void PhysicsWorld::SetJointEnabled(JointId id, bool enabled) {
  Impl::JointRecord* joint = impl_->joints.Get(id);
  if (!joint || joint->enabled == enabled) return;
  joint->enabled = enabled;
  if (enabled) {
    // The wish is recorded in enabled even when AttachJoint has to decline because a body is out
    // of the world.
    impl_->AttachJoint(*joint);
  } else {
    impl_->DetachJoint(*joint);
  }
  impl_->bodies[joint->body].rigid->activate(true);
}

// Tells how the switch is set, not whether the joint acts: an enabled joint may still be out of
// the world.
bool PhysicsWorld::JointEnabled(JointId id) const {
  const Impl::JointRecord* joint = impl_->joints.Get(id);
  return joint && joint->enabled;
}

// Gives degrees, measured from the bodies' present transforms. A missing joint or a cone-twist
// gives 0, which a hinge at rest gives too.
float PhysicsWorld::HingeAngle(JointId id) const {
  Impl& impl = *impl_;
  const Impl::JointRecord* joint = impl.joints.Get(id);
  if (!joint || joint->type != JointType::Hinge) return 0.0f;
  auto& hinge = static_cast<btHingeConstraint&>(*joint->constraint);
  return glm::degrees(static_cast<float>(hinge.getHingeAngle(impl.RigidOf(joint->body).getCenterOfMassTransform(),
                                                             impl.RigidOf(joint->connected).getCenterOfMassTransform())));
}

// The anchor as the first body carries it. ConnectedAnchor gives the same point as the other side
// carries it, so the distance between the two shows how far the joint has been pulled apart.
Vec3 PhysicsWorld::JointAnchor(JointId id) const {
  const Impl::JointRecord* joint = impl_->joints.Get(id);
  if (!joint) return Vec3{0.0f};
  return FromBullet((Impl::ObjectPose(impl_->bodies[joint->body]) * joint->frameOnBody).getOrigin());
}

Vec3 PhysicsWorld::ConnectedAnchor(JointId id) const {
  const Impl::JointRecord* joint = impl_->joints.Get(id);
  if (!joint) return Vec3{0.0f};
  // With no second body the stored frame is already in the world.
  if (joint->connected == kNoSlot) return FromBullet(joint->frameOnConnected.getOrigin());
  return FromBullet((Impl::ObjectPose(impl_->bodies[joint->connected]) * joint->frameOnConnected).getOrigin());
}

btRigidBody& PhysicsWorld::Impl::RigidOf(std::uint32_t slot) {
  // Bullet's constraints need two bodies, so the world's side is played by Bullet's shared fixed
  // body, which has no mass.
  return slot == kNoSlot ? btTypedConstraint::getFixedBody() : *bodies[slot].rigid;
}

// A frame given in a body's object frame, in the frame of Bullet's rigid body.
btTransform PhysicsWorld::Impl::InBulletFrame(std::uint32_t slot, const btTransform& frame) const {
  // ObjectPose is the rigid transform times offsetInverse, so the same factor carries a frame
  // over. With the shape 1 up from the object's origin, an anchor at that origin becomes (0, -1,
  // 0).
  return slot == kNoSlot ? frame : bodies[slot].offsetInverse * frame;
}

// Can be called again at no cost: it does nothing if the joint is already in, switched off, or has
// a body outside the simulation.
void PhysicsWorld::Impl::AttachJoint(JointRecord& joint) {
  if (joint.inWorld || !joint.enabled || !bodies[joint.body].inWorld) return;
  if (joint.connected != kNoSlot && !bodies[joint.connected].inWorld) return;
  const btTransform a = InBulletFrame(joint.body, joint.frameOnBody);
  const btTransform b = InBulletFrame(joint.connected, joint.frameOnConnected);
  if (joint.type == JointType::Hinge) {
    static_cast<btHingeConstraint&>(*joint.constraint).setFrames(a, b);
  } else {
    static_cast<btConeTwistConstraint&>(*joint.constraint).setFrames(a, b);
  }
  // Bullet's flag switches collisions between the two linked bodies off, hence the negation.
  world->addConstraint(joint.constraint.get(), !joint.collide);
  joint.inWorld = true;
}

void PhysicsWorld::Impl::DetachJoint(JointRecord& joint) {
  if (!joint.inWorld) return;
  world->removeConstraint(joint.constraint.get());
  joint.inWorld = false;
}

void PhysicsWorld::Impl::ReleaseJoint(std::uint32_t slot) {
  JointRecord& joint = joints[slot];
  // The constraint must leave Bullet's world before the record that owns it goes, or the world
  // would keep a dangling pointer.
  DetachJoint(joint);
  for (std::uint32_t side : {joint.body, joint.connected}) {
    if (side == kNoSlot) continue;
    std::vector<std::uint32_t>& list = bodies[side].joints;
    list.erase(std::remove(list.begin(), list.end(), slot), list.end());
  }
  // Awake bodies notice at once that nothing holds them any more.
  bodies[joint.body].rigid->activate(true);
  if (joint.connected != kNoSlot) bodies[joint.connected].rigid->activate(true);
  // This comes last because joint refers to the record being removed.
  joints.Remove(joints.IdAt(slot));
}

}  // namespace engine
