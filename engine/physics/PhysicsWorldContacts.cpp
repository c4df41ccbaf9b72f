// Contacts and triggers: which pairs Bullet may make manifolds for, the touching points of
// each step, and the exact overlap tests of triggers, all handed to the ContactTracker.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <limits>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_internal;

namespace {

// An exact overlap test: records how far apart the shapes are at their closest, negative
// while they interpenetrate. Shapes further apart than Bullet's contact distance report
// nothing and stay at infinity.
class SeparationTest final : public btManifoldResult {
 public:
  SeparationTest(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    closest = std::min(closest, static_cast<float>(depth));
  }

  float closest = std::numeric_limits<float>::infinity();
};

}  // namespace

ContactTracker::Side PhysicsWorld::Impl::SideOf(std::uint32_t slot) const {
  const ColliderRecord& collider = colliders[slot];
  return {ColliderIdOf(slot), BodyIdOf(collider.body), collider.serial};
}

bool PhysicsWorld::Impl::IsDynamicObject(const btCollisionObject* object) const {
  return object->getUserIndex() == kBodyObject &&
         bodies[static_cast<std::size_t>(object->getUserIndex2())].type == BodyType::Dynamic;
}

// Asks our rules which broadphase pairs get a manifold: none with a trigger (triggers are
// tested exactly by us), none without a dynamic body, none between layers kept apart.
// Proxies, not objects: the filter runs while a new object's proxy is being made.
bool PhysicsWorld::Impl::ShouldPair(const btBroadphaseProxy& p0, const btBroadphaseProxy& p1) const {
  const auto* a = static_cast<const btCollisionObject*>(p0.m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1.m_clientObject);
  if (a->getUserIndex() == kTriggerObject || b->getUserIndex() == kTriggerObject) return false;
  if (!IsDynamicObject(a) && !IsDynamicObject(b)) return false;
  return LayerSetsMeet(FromFilter(p0.m_collisionFilterGroup), FromFilter(p1.m_collisionFilterGroup));
}

// How far apart two shapes are at their closest (SeparationTest).
float PhysicsWorld::Impl::Separation(const btCollisionObject* objectA, const btCollisionShape* shapeA,
                                     const btTransform& placeA, const btCollisionObject* objectB,
                                     const btCollisionShape* shapeB, const btTransform& placeB) {
  const btCollisionObjectWrapper a(nullptr, shapeA, objectA, placeA, -1, -1);
  const btCollisionObjectWrapper b(nullptr, shapeB, objectB, placeB, -1, -1);
  btCollisionAlgorithm* algorithm = dispatcher->findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
  if (!algorithm) return std::numeric_limits<float>::infinity();
  SeparationTest test(&a, &b);
  algorithm->processCollision(&a, &b, world->getDispatchInfo(), &test);
  algorithm->~btCollisionAlgorithm();
  dispatcher->freeCollisionAlgorithm(algorithm);
  return test.closest;
}

void PhysicsWorld::Impl::CollectContacts() {
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* objectA = manifold->getBody0();
    const btCollisionObject* objectB = manifold->getBody1();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() >= ContactTracker::kKeepTouchingSeparation) continue;
      const std::uint32_t a = Resolve(objectA, point.m_index0);
      const std::uint32_t b = Resolve(objectB, point.m_index1);
      if (a == kNoSlot || b == kNoSlot) continue;
      if (!LayersMeet(colliders[a].layer, colliders[b].layer)) continue;
      // The normal points from B to A, which is the receiver A's way.
      const ContactPoint contact{FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                                 FromBullet(point.m_normalWorldOnB), point.getDistance()};
      tracker.AddContactPoint(SideOf(a), SideOf(b), contact);
    }
  }
}

void PhysicsWorld::Impl::CollectTriggers() {
  for (std::uint32_t slot : triggers) {
    ColliderRecord& trigger = colliders[slot];
    if (!trigger.inWorld) continue;
    const btTransform& place = trigger.object->getWorldTransform();
    btVector3 low;
    btVector3 high;
    trigger.shape->getAabb(place, low, high);
    candidates.clear();
    CandidateCollector collector(candidates, layerMasks[static_cast<std::size_t>(trigger.layer)]);
    broadphase->aabbTest(low, high, collector);
    for (const btCollisionObject* object : candidates) TestTriggerAgainst(slot, object);
  }
}

void PhysicsWorld::Impl::TestTriggerAgainst(std::uint32_t slot, const btCollisionObject* object) {
  const ColliderRecord& trigger = colliders[slot];
  const btTransform& place = trigger.object->getWorldTransform();
  const int kind = object->getUserIndex();
  const auto otherSlot = static_cast<std::uint32_t>(object->getUserIndex2());
  if (kind == kTriggerObject || kind == kStaticObject) {
    if (otherSlot == slot) return;
    const ColliderRecord& other = colliders[otherSlot];
    // Each pair of triggers once, from the older one.
    if (kind == kTriggerObject && other.serial < trigger.serial) return;
    // Two things that never move never meet.
    if (trigger.body == kNoSlot && other.body == kNoSlot) return;
    if (trigger.body != kNoSlot && trigger.body == other.body) return;
    const float separation = Separation(trigger.object.get(), trigger.shape.get(), place, object, other.shape.get(),
                                        object->getWorldTransform());
    if (separation < ContactTracker::kKeepTouchingSeparation) {
      tracker.AddTriggerOverlap(SideOf(slot), SideOf(otherSlot), separation);
    }
    return;
  }
  if (kind != kBodyObject || otherSlot == trigger.body) return;
  const BodyRecord& body = bodies[otherSlot];
  for (std::size_t child = 0; child < body.children.size(); ++child) {
    const std::uint32_t childSlot = body.children[child];
    const ColliderRecord& other = colliders[childSlot];
    if (!LayersMeet(trigger.layer, other.layer)) continue;
    const float separation = Separation(trigger.object.get(), trigger.shape.get(), place, body.rigid.get(),
                                        other.shape.get(), ChildPlacement(body, static_cast<int>(child)));
    if (separation < ContactTracker::kKeepTouchingSeparation) {
      tracker.AddTriggerOverlap(SideOf(slot), SideOf(childSlot), separation);
    }
  }
}

}  // namespace engine
