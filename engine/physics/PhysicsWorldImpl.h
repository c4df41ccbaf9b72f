#pragma once
// The inside of PhysicsWorld, shared by its files, one concept each: PhysicsWorld.cpp (the
// world and its step), PhysicsWorldBodies.cpp, PhysicsWorldColliders.cpp,
// PhysicsWorldJoints.cpp, PhysicsWorldContacts.cpp (contacts and triggers),
// PhysicsWorldQueries.cpp and PhysicsWorldDebugDraw.cpp. Internal to engine/physics: only these files see Bullet's world.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SlotPool.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticBoxGrid.h"

namespace engine::physics_internal {

// What a Bullet collision object stands for, in its user index; the slot is in user index 2.
enum ObjectKind : int { kQueryObject = 0, kBodyObject = 1, kStaticObject = 2, kTriggerObject = 3 };

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
inline constexpr float kMinExtent = 1e-3f;

// Bullet keeps filter bits in an int; the bit pattern is what matters, never the value.
inline int AsFilter(std::uint32_t bits) { return std::bit_cast<int>(bits); }
inline std::uint32_t FromFilter(int bits) { return std::bit_cast<std::uint32_t>(bits); }

inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

inline Quat Normalised(Quat q) {
  const float length = glm::length(q);
  if (!Finite(length) || length < 1e-6f) return Quat{1, 0, 0, 0};
  return q / length;
}

inline bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

class BodyMotion final : public btMotionState {
 public:
  explicit BodyMotion(const btTransform& start) : transform(start) {}
  void getWorldTransform(btTransform& out) const override { out = transform; }
  void setWorldTransform(const btTransform& in) override { transform = in; }

  btTransform transform;
};

// Collects the objects whose broadphase boxes meet a box, on the layers of mask.
class CandidateCollector final : public btBroadphaseAabbCallback {
 public:
  CandidateCollector(std::vector<const btCollisionObject*>& out, std::uint32_t mask) : out_(out), mask_(mask) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if ((FromFilter(proxy->m_collisionFilterGroup) & mask_) != 0) {
      out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    return true;
  }

 private:
  std::vector<const btCollisionObject*>& out_;
  std::uint32_t mask_;
};

}  // namespace engine::physics_internal

namespace engine {

struct PhysicsWorld::Impl {
  // Members are destroyed in reverse order, Bullet's objects before the shapes and mesh data
  // they use: the pool relies on that when it removes a record.
  struct ColliderRecord {
    std::uint64_t serial = 0;
    std::uint64_t userData = 0;
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    btTransform placement = btTransform::getIdentity();  // relative to the body, or world
    std::uint32_t body = physics_internal::kNoSlot;
    int child = -1;        // index among its body's solid colliders while it is one
    bool inWorld = false;  // the own object, used when static or a trigger
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    // Where the ray queries find it: among the grid's static boxes, or counted on its layer
    // as something only Bullet's ray test meets (-1: neither; not solid or switched off).
    bool inGrid = false;
    int otherLayer = -1;
  };

  struct BodyRecord {
    std::uint64_t userData = 0;
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    bool useGravity = true;
    RotationLocks locks;
    bool neverSleep = false;
    bool enabled = true;
    bool inWorld = false;
    std::vector<std::uint32_t> colliders;  // attached, in creation order
    std::vector<std::uint32_t> children;   // solid colliders: compound child index to collider slot
    std::vector<std::uint32_t> joints;     // joint slots this body takes part in, either side
    // A body with one solid collider takes that shape itself, placed where the collider is
    // (so its centre of mass is the collider's centre): a compound would cost Bullet heap
    // allocations for every pair it meets. Otherwise offset is the identity.
    bool compoundShape = true;
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity();
    bool moveQueued = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation = btQuaternion::getIdentity();
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<physics_internal::BodyMotion> motion;
    std::unique_ptr<btRigidBody> rigid;
  };

  struct JointRecord {
    JointType type = JointType::Hinge;
    std::uint32_t body = physics_internal::kNoSlot;
    std::uint32_t connected = physics_internal::kNoSlot;  // none: the world
    // The joint's frame on each side, in its body's object frame (the world's for none): a
    // body's shape offset changes as its colliders come and go, so Bullet's frames are made
    // from these whenever the joint enters the simulation.
    btTransform frameOnBody = btTransform::getIdentity();
    btTransform frameOnConnected = btTransform::getIdentity();
    bool enabled = true;
    bool collide = false;
    bool inWorld = false;
    std::unique_ptr<btTypedConstraint> constraint;
  };

  // Asks our rules which broadphase pairs get a manifold (ShouldPair).
  class PairFilter final : public btOverlapFilterCallback {
   public:
    explicit PairFilter(const Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl_.ShouldPair(*p0, *p1);
    }

   private:
    const Impl& impl_;
  };

  // The world and its step: PhysicsWorld.cpp.
  explicit Impl(Vec3 worldGravity);
  ~Impl();
  void Step(float dt);
  bool LayersMeet(int a, int b) const { return (layerMasks[static_cast<std::size_t>(a)] & LayerBit(b)) != 0; }
  bool LayerSetsMeet(std::uint32_t a, std::uint32_t b) const;

  // Bodies: PhysicsWorldBodies.cpp.
  BodyId BodyIdOf(std::uint32_t slot) const { return slot == physics_internal::kNoSlot ? BodyId{} : bodies.IdAt(slot); }
  std::uint32_t LayersOf(const BodyRecord& body) const;
  btTransform ChildPlacement(const BodyRecord& body, int child) const;
  // Where the body's object is; the rigid body itself may sit at its collider's centre.
  static btTransform ObjectPose(const BodyRecord& body) { return body.rigid->getWorldTransform() * body.offsetInverse; }
  static btTransform MotionTargetPose(const BodyRecord& body) { return body.motion->transform * body.offsetInverse; }
  void ApplyGravity(BodyRecord& body);
  void ConfigureBody(BodyRecord& body);
  void AddToWorld(BodyRecord& body);
  void RemoveFromWorld(BodyRecord& body);
  void Rebuild(BodyRecord& body);
  void FollowBody(const BodyRecord& body);
  void SetPose(BodyRecord& body, const btTransform& pose);
  void QueueMove(BodyRecord& body, std::uint32_t slot);
  void ApplyMoves();
  void EndTouchesOfBody(const BodyRecord& body);

  // Colliders: PhysicsWorldColliders.cpp.
  ColliderId ColliderIdOf(std::uint32_t slot) const { return colliders.IdAt(slot); }
  static btCollisionShape* MakeShape(const ColliderShape& shape, ColliderRecord& record);
  void Refresh(std::uint32_t slot);
  void InsertTrigger(std::uint32_t slot);
  void EraseTrigger(std::uint32_t slot);
  std::uint32_t Resolve(const btCollisionObject* object, int index) const;

  // Joints: PhysicsWorldJoints.cpp. A constraint is in Bullet's world only while both its
  // bodies are: Bullet would solve it against a body it no longer keeps.
  btRigidBody& RigidOf(std::uint32_t slot);
  btTransform InBulletFrame(std::uint32_t slot, const btTransform& frame) const;
  void AttachJoint(JointRecord& joint);
  void DetachJoint(JointRecord& joint);
  void ReleaseJoint(std::uint32_t slot);

  // Contacts and triggers: PhysicsWorldContacts.cpp.
  ContactTracker::Side SideOf(std::uint32_t slot) const;
  bool IsDynamicObject(const btCollisionObject* object) const;
  bool ShouldPair(const btBroadphaseProxy& p0, const btBroadphaseProxy& p1) const;
  float Separation(const btCollisionObject* objectA, const btCollisionShape* shapeA, const btTransform& placeA,
                   const btCollisionObject* objectB, const btCollisionShape* shapeB, const btTransform& placeB);
  void CollectContacts();
  void CollectTriggers();
  void TestTriggerAgainst(std::uint32_t slot, const btCollisionObject* object);

  // Queries: PhysicsWorldQueries.cpp.
  // Ray queries meet static solid boxes through the grid, exactly and cheaply; Bullet's ray
  // test is asked only when the mask holds a layer where something else is (a body's collider,
  // a static sphere, capsule or mesh). Classify keeps both up to date as a collider changes.
  void Classify(std::uint32_t slot);
  void Unclassify(ColliderRecord& collider);
  void RebuildGrid();
  class ClosestHit;
  std::optional<RayHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask, BodyId ignore);
  void OverlapSphere(Vec3 centre, float radius, std::uint32_t mask, std::vector<ColliderId>& out);

  // Debug view: PhysicsWorldDebugDraw.cpp.
  void DebugDraw(DebugGeometry& out) const;

  Vec3 gravity;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  PairFilter filter;
  std::unique_ptr<btSphereShape> querySphere;
  std::unique_ptr<btCollisionObject> queryObject;

  SlotPool<BodyId, BodyRecord> bodies{"body"};
  SlotPool<ColliderId, ColliderRecord> colliders{"collider"};
  SlotPool<JointId, JointRecord> joints{"joint"};
  std::vector<std::uint32_t> triggers;  // collider slots in creation order
  std::vector<std::uint32_t> pendingMoves;
  std::uint64_t nextSerial = 0;
  std::array<std::uint32_t, kLayerCount> layerMasks{};
  ContactTracker tracker;

  // Scratch space of the queries, kept between calls so that they allocate nothing.
  std::vector<const btCollisionObject*> candidates;
  std::vector<std::uint32_t> found;

  StaticBoxGrid grid;
  bool gridDirty = false;
  std::vector<StaticBoxGrid::Box> gridBoxes;
  std::array<int, kLayerCount> othersOnLayer{};
  std::uint32_t otherLayers = 0;
};

}  // namespace engine
