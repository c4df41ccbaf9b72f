// The world and its step. The bodies, colliders, contacts, queries and debug view are in the
// other PhysicsWorld*.cpp files (PhysicsWorldImpl.h lists them).
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_internal;

namespace {

// Room the query scratch lists start with, so that queries in a busy level do not grow them.
constexpr std::size_t kQueryReserve = 256;

}  // namespace

PhysicsWorld::PhysicsWorld(Vec3 gravity) : impl_(std::make_unique<Impl>(gravity)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
  // A gravity with NaN or infinity is ignored and the old one stays.
  if (!Finite(gravity)) return;
  impl_->gravity = gravity;
  impl_->world->setGravity(ToBullet(gravity));
  // Bullet keeps a gravity on each rigid body too, so setting the world's alone is not enough.
  impl_->bodies.ForEach([this](Impl::BodyRecord& body) { impl_->ApplyGravity(body); });
}

// Both rows are written so that the table stays symmetric: for layers 2 and 5, bit 5 changes in
// row 2 and bit 2 in row 5. Invalid layers change nothing.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& masks = impl_->layerMasks;
  const auto ia = static_cast<std::size_t>(a);
  const auto ib = static_cast<std::size_t>(b);
  if (collide) {
    masks[ia] |= LayerBit(b);
    masks[ib] |= LayerBit(a);
  } else {
    masks[ia] &= ~LayerBit(b);
    masks[ib] &= ~LayerBit(a);
  }
  // Existing pairs were let through under the old rule.
  impl_->bodies.ForEach([this](Impl::BodyRecord& body) {
    if (body.inWorld) impl_->Rebuild(body);
  });
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return ValidLayer(a) && ValidLayer(b) && impl_->LayersMeet(a, b);
}

void PhysicsWorld::Step(float dt) {
  // Zero, negative and non-finite times leave the world as it is.
  if (!Finite(dt) || dt <= 0.0f) return;
  impl_->Step(dt);
}

void PhysicsWorld::DeliverEvents(ContactSink& sink) { impl_->tracker.Deliver(sink); }

PhysicsWorld::Impl::Impl(Vec3 worldGravity) : gravity(worldGravity), filter(*this) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBullet(gravity));
  world->setLatencyMotionStateInterpolation(false);
  // Bullet keeps only a pointer to the filter, which is a member here and so outlives the world
  // released in the destructor.
  world->getPairCache()->setOverlapFilterCallback(&filter);
  querySphere = std::make_unique<btSphereShape>(1.0f);
  queryObject = std::make_unique<btCollisionObject>();
  queryObject->setCollisionShape(querySphere.get());
  queryObject->setUserIndex(kQueryObject);
  layerMasks.fill(kAllLayers);
  candidates.reserve(kQueryReserve);
  found.reserve(kQueryReserve);
}

// Bullet wants its parts released in this order.
PhysicsWorld::Impl::~Impl() {
  // Constraints refer to their bodies, so they go before them. Bullet holds plain pointers, so
  // everything is taken out of the world before its records are cleared.
  joints.ForEach([this](JointRecord& joint) {
    if (joint.inWorld) world->removeConstraint(joint.constraint.get());
  });
  joints.Clear();
  bodies.ForEach([this](BodyRecord& body) {
    if (body.inWorld) world->removeRigidBody(body.rigid.get());
  });
  colliders.ForEach([this](ColliderRecord& collider) {
    if (collider.inWorld) world->removeCollisionObject(collider.object.get());
  });
  bodies.Clear();
  colliders.Clear();
  queryObject.reset();
  querySphere.reset();
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
}

// Walks the set bits of a from the lowest, as bits & (bits - 1) clears one each round: 0110 visits
// layer 1, then 0100 visits layer 2. Checking only the rows of a is enough because the table is
// symmetric. An empty set meets nothing.
bool PhysicsWorld::Impl::LayerSetsMeet(std::uint32_t a, std::uint32_t b) const {
  for (std::uint32_t bits = a; bits != 0; bits &= bits - 1) {
    if ((layerMasks[static_cast<std::size_t>(std::countr_zero(bits))] & b) != 0) return true;
  }
  return false;
}

void PhysicsWorld::Impl::Step(float dt) {
  ApplyMoves();
  // With zero substeps Bullet advances once by the whole dt, instead of splitting it into fixed
  // steps and carrying a remainder over.
  world->stepSimulation(dt, 0, dt);
  for (std::uint32_t slot : triggers) {
    const ColliderRecord& trigger = colliders[slot];
    // Triggers without a body are not carried by the simulation, so their pose stays.
    if (trigger.body == kNoSlot || !trigger.inWorld) continue;
    // A trigger is a collision object of its own, so it is moved after its body here, and its box
    // updated, before contacts and triggers are collected.
    trigger.object->setWorldTransform(ObjectPose(bodies[trigger.body]) * trigger.placement);
    world->updateSingleAabb(trigger.object.get());
  }
  tracker.BeginStep();
  CollectContacts();
  CollectTriggers();
  tracker.FinishStep();
}

}  // namespace engine
