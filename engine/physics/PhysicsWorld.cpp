#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactTracker.h"

namespace engine {

namespace {

// What a Bullet collision object stands for, in its user index; the slot is in user index 2.
enum ObjectKind : int { kQueryObject = 0, kBodyObject = 1, kStaticObject = 2, kTriggerObject = 3 };

constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
constexpr float kMinMass = 1e-4f;
constexpr float kMinExtent = 1e-3f;
constexpr float kMaxRayLength = 1e5f;
// Room the query scratch lists start with, so that queries in a busy level do not grow them.
constexpr std::size_t kQueryReserve = 256;
constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;

// Bullet keeps filter bits in an int; the bit pattern is what matters, never the value.
int AsFilter(std::uint32_t bits) { return std::bit_cast<int>(bits); }
std::uint32_t FromFilter(int bits) { return std::bit_cast<std::uint32_t>(bits); }

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

Quat Normalised(Quat q) {
  const float length = glm::length(q);
  if (!Finite(length) || length < 1e-6f) return Quat{1, 0, 0, 0};
  return q / length;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

class BodyMotion final : public btMotionState {
 public:
  explicit BodyMotion(const btTransform& start) : transform(start) {}
  void getWorldTransform(btTransform& out) const override { out = transform; }
  void setWorldTransform(const btTransform& in) override { transform = in; }

  btTransform transform;
};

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

// A unit vector square to unit, as close to hint as can be.
Vec3 SquareTo(Vec3 unit, Vec3 hint) {
  Vec3 across = NormalizedOrZero(hint - unit * glm::dot(hint, unit));
  if (across == Vec3{0.0f}) across = NormalizedOrZero(glm::cross(unit, std::abs(unit.y) < 0.9f ? kUp : kRight));
  return across;
}

// The joint's frame in the world, at its anchor. Bullet turns a hinge about the frame's z axis,
// and twists a cone-twist about its x axis, swinging about z (the first span) and y.
btTransform JointFrame(const JointSettings& s) {
  Vec3 axis = Finite(s.axis) ? NormalizedOrZero(s.axis) : Vec3{0.0f};
  if (axis == Vec3{0.0f}) axis = kRight;
  const Vec3 swing = SquareTo(axis, Finite(s.swingAxis) ? s.swingAxis : kUp);
  Vec3 x, y, z;
  if (s.type == JointType::Hinge) {
    z = axis;
    x = swing;
    y = glm::cross(z, x);
  } else {
    x = axis;
    z = swing;
    y = glm::cross(z, x);
  }
  const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  return btTransform(basis, ToBullet(Finite(s.anchor) ? s.anchor : Vec3{0.0f}));
}

float Radians(float degrees, float limit) {
  return glm::radians(std::clamp(Finite(degrees) ? degrees : 0.0f, -limit, limit));
}

}  // namespace

struct PhysicsWorld::Impl {
  struct ColliderRecord {
    bool live = false;
    std::uint32_t generation = 0;
    std::uint64_t serial = 0;
    std::uint64_t userData = 0;
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    btTransform placement = btTransform::getIdentity();  // relative to the body, or world
    std::uint32_t body = kNoSlot;
    int child = -1;        // index among its body's solid colliders while it is one
    bool inWorld = false;  // the own object, used when static or a trigger
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;

    void Release() {
      object.reset();
      shape.reset();
      meshData.reset();
      const std::uint32_t next = generation + 1;
      *this = ColliderRecord{};
      generation = next;
    }
  };

  struct BodyRecord {
    bool live = false;
    std::uint32_t generation = 0;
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
    std::unique_ptr<BodyMotion> motion;
    std::unique_ptr<btRigidBody> rigid;

    void Release() {
      rigid.reset();
      motion.reset();
      compound.reset();
      const std::uint32_t next = generation + 1;
      *this = BodyRecord{};
      generation = next;
    }
  };

  struct JointRecord {
    bool live = false;
    std::uint32_t generation = 0;
    JointType type = JointType::Hinge;
    std::uint32_t body = kNoSlot;
    std::uint32_t connected = kNoSlot;  // none: the world
    // The joint's frame on each side, in its body's object frame (the world's for none): a
    // body's shape offset changes as its colliders come and go, so Bullet's frames are made
    // from these whenever the joint enters the simulation.
    btTransform frameOnBody = btTransform::getIdentity();
    btTransform frameOnConnected = btTransform::getIdentity();
    bool enabled = true;
    bool collide = false;
    bool inWorld = false;
    std::unique_ptr<btTypedConstraint> constraint;

    void Release() {
      constraint.reset();
      const std::uint32_t next = generation + 1;
      *this = JointRecord{};
      generation = next;
    }
  };

  // Asks our rules which broadphase pairs get a manifold: none with a trigger (triggers are
  // tested exactly by us), none without a dynamic body, none between layers kept apart.
  class PairFilter final : public btOverlapFilterCallback {
   public:
    explicit PairFilter(const Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl_.ShouldPair(*p0, *p1);
    }

   private:
    const Impl& impl_;
  };

  explicit Impl(Vec3 worldGravity) : gravity(worldGravity), filter(*this) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBullet(gravity));
    world->setLatencyMotionStateInterpolation(false);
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
  ~Impl() {
    for (JointRecord& joint : joints) {
      if (joint.inWorld) world->removeConstraint(joint.constraint.get());
      joint.Release();
    }
    for (BodyRecord& body : bodies) {
      if (body.inWorld) world->removeRigidBody(body.rigid.get());
    }
    for (ColliderRecord& collider : colliders) {
      if (collider.inWorld) world->removeCollisionObject(collider.object.get());
    }
    for (BodyRecord& body : bodies) body.Release();
    for (ColliderRecord& collider : colliders) collider.Release();
    queryObject.reset();
    querySphere.reset();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
  }

  BodyRecord* Body(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    BodyRecord& body = bodies[id.index];
    return body.live && body.generation == id.generation ? &body : nullptr;
  }

  JointRecord* Joint(JointId id) {
    if (id.index >= joints.size()) return nullptr;
    JointRecord& joint = joints[id.index];
    return joint.live && joint.generation == id.generation ? &joint : nullptr;
  }

  ColliderRecord* Collider(ColliderId id) {
    if (id.index >= colliders.size()) return nullptr;
    ColliderRecord& collider = colliders[id.index];
    return collider.live && collider.generation == id.generation ? &collider : nullptr;
  }

  BodyId BodyIdOf(std::uint32_t slot) const {
    return slot == kNoSlot ? BodyId{} : BodyId{slot, bodies[slot].generation};
  }
  ColliderId ColliderIdOf(std::uint32_t slot) const { return {slot, colliders[slot].generation}; }

  ContactTracker::Side SideOf(std::uint32_t slot) const {
    const ColliderRecord& collider = colliders[slot];
    return {ColliderIdOf(slot), BodyIdOf(collider.body), collider.serial};
  }

  bool LayersMeet(int a, int b) const { return (layerMasks[static_cast<std::size_t>(a)] & LayerBit(b)) != 0; }

  bool LayerSetsMeet(std::uint32_t a, std::uint32_t b) const {
    for (std::uint32_t bits = a; bits != 0; bits &= bits - 1) {
      if ((layerMasks[static_cast<std::size_t>(std::countr_zero(bits))] & b) != 0) return true;
    }
    return false;
  }

  std::uint32_t LayersOf(const BodyRecord& body) const {
    std::uint32_t bits = 0;
    for (std::uint32_t slot : body.children) bits |= LayerBit(colliders[slot].layer);
    return bits;
  }

  bool IsDynamicObject(const btCollisionObject* object) const {
    return object->getUserIndex() == kBodyObject &&
           bodies[static_cast<std::size_t>(object->getUserIndex2())].type == BodyType::Dynamic;
  }

  // Proxies, not objects: the filter runs while a new object's proxy is being made.
  bool ShouldPair(const btBroadphaseProxy& p0, const btBroadphaseProxy& p1) const {
    const auto* a = static_cast<const btCollisionObject*>(p0.m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1.m_clientObject);
    if (a->getUserIndex() == kTriggerObject || b->getUserIndex() == kTriggerObject) return false;
    if (!IsDynamicObject(a) && !IsDynamicObject(b)) return false;
    return LayerSetsMeet(FromFilter(p0.m_collisionFilterGroup), FromFilter(p1.m_collisionFilterGroup));
  }

  // The collider a contact or ray result on object refers to; index is the compound child.
  std::uint32_t Resolve(const btCollisionObject* object, int index) const {
    const int kind = object->getUserIndex();
    const auto slot = static_cast<std::uint32_t>(object->getUserIndex2());
    if (kind == kStaticObject || kind == kTriggerObject) return slot;
    if (kind != kBodyObject) return kNoSlot;
    const BodyRecord& body = bodies[slot];
    if (!body.compoundShape) return body.children.empty() ? kNoSlot : body.children.front();
    if (index < 0 || static_cast<std::size_t>(index) >= body.children.size()) return kNoSlot;
    return body.children[static_cast<std::size_t>(index)];
  }

  float Separation(const btCollisionObject* objectA, const btCollisionShape* shapeA, const btTransform& placeA,
                   const btCollisionObject* objectB, const btCollisionShape* shapeB, const btTransform& placeB) {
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

  btTransform ChildPlacement(const BodyRecord& body, int child) const {
    if (!body.compoundShape) return body.rigid->getWorldTransform();
    return body.rigid->getWorldTransform() * body.compound->getChildTransform(child);
  }

  // Where the body's object is; the rigid body itself may sit at its collider's centre.
  static btTransform ObjectPose(const BodyRecord& body) { return body.rigid->getWorldTransform() * body.offsetInverse; }
  static btTransform MotionTargetPose(const BodyRecord& body) { return body.motion->transform * body.offsetInverse; }

  // Bodies -------------------------------------------------------------------------------

  void ApplyGravity(BodyRecord& body) {
    const bool falls = body.useGravity && body.type == BodyType::Dynamic;
    body.rigid->setGravity(falls ? ToBullet(gravity) : btVector3(0, 0, 0));
  }

  void ConfigureBody(BodyRecord& body) {
    btRigidBody& rigid = *body.rigid;
    int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.type == BodyType::Kinematic) {
      rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      rigid.setMassProps(0, btVector3(0, 0, 0));
      rigid.setLinearVelocity(btVector3(0, 0, 0));
      rigid.setAngularVelocity(btVector3(0, 0, 0));
      rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rigid.setCollisionFlags(flags);
      btVector3 inertia(0, 0, 0);
      body.rigid->getCollisionShape()->calculateLocalInertia(body.mass, inertia);
      rigid.setMassProps(body.mass, inertia);
      rigid.forceActivationState(body.neverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
      rigid.setDeactivationTime(0);
    }
    rigid.updateInertiaTensor();
    rigid.setAngularFactor(btVector3(body.locks.x ? 0 : 1, body.locks.y ? 0 : 1, body.locks.z ? 0 : 1));
    if (!body.children.empty()) {
      const ColliderRecord& first = colliders[body.children.front()];
      rigid.setFriction(first.object->getFriction());
      rigid.setRestitution(first.object->getRestitution());
    }
    ApplyGravity(body);
  }

  void AddToWorld(BodyRecord& body) {
    world->addRigidBody(body.rigid.get(), AsFilter(LayersOf(body)), AsFilter(kAllLayers));
    ApplyGravity(body);  // after adding: adding resets a body's gravity
    body.inWorld = true;
    for (std::uint32_t slot : body.joints) AttachJoint(joints[slot]);
  }

  // A constraint must never outlast one of its bodies in the world: Bullet would solve it
  // against a body it no longer keeps.
  void RemoveFromWorld(BodyRecord& body) {
    if (!body.inWorld) return;
    for (std::uint32_t slot : body.joints) DetachJoint(joints[slot]);
    world->removeRigidBody(body.rigid.get());
    body.inWorld = false;
  }

  // Re-adding is how the broadphase learns new layers, types and shapes: it drops the body's
  // pairs and asks the filter again.
  void Rebuild(BodyRecord& body) {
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
      collider.child = static_cast<int>(body.children.size());
      body.children.push_back(slot);
    }
    body.compoundShape = body.children.size() != 1;
    if (body.compoundShape) {
      for (std::uint32_t slot : body.children) compound.addChildShape(colliders[slot].placement, colliders[slot].shape.get());
      body.offset = btTransform::getIdentity();
      body.rigid->setCollisionShape(&compound);
    } else {
      const ColliderRecord& only = colliders[body.children.front()];
      body.offset = only.placement;
      body.rigid->setCollisionShape(only.shape.get());
    }
    body.offsetInverse = body.offset.inverse();
    body.rigid->setWorldTransform(pose * body.offset);
    body.rigid->setInterpolationWorldTransform(pose * body.offset);
    body.motion->transform = target * body.offset;
    ConfigureBody(body);
    if (body.enabled) AddToWorld(body);
    body.rigid->activate(true);
  }

  void FollowBody(const BodyRecord& body) {
    for (std::uint32_t slot : body.colliders) {
      ColliderRecord& collider = colliders[slot];
      if (!collider.trigger) continue;
      collider.object->setWorldTransform(ObjectPose(body) * collider.placement);
      if (collider.inWorld) world->updateSingleAabb(collider.object.get());
    }
  }

  // pose is the object's.
  void SetPose(BodyRecord& body, const btTransform& pose) {
    const btTransform placed = pose * body.offset;
    body.rigid->setWorldTransform(placed);
    body.rigid->setInterpolationWorldTransform(placed);
    body.motion->transform = placed;
    body.hasMovePosition = false;
    body.hasMoveRotation = false;
    if (body.inWorld) world->updateSingleAabb(body.rigid.get());
    if (body.type == BodyType::Dynamic) body.rigid->activate(true);
    FollowBody(body);
  }

  void QueueMove(BodyRecord& body, std::uint32_t slot) {
    if (body.moveQueued) return;
    body.moveQueued = true;
    pendingMoves.push_back(slot);
  }

  void ApplyMoves() {
    for (std::uint32_t slot : pendingMoves) {
      BodyRecord& body = bodies[slot];
      if (!body.live || !body.moveQueued) continue;
      body.moveQueued = false;
      btTransform target = body.type == BodyType::Kinematic ? MotionTargetPose(body) : ObjectPose(body);
      if (body.hasMovePosition) target.setOrigin(body.movePosition);
      if (body.hasMoveRotation) target.setRotation(body.moveRotation);
      target = target * body.offset;
      body.hasMovePosition = false;
      body.hasMoveRotation = false;
      if (body.type == BodyType::Kinematic) {
        // Bullet reads the target from the motion state and derives the velocity to reach it.
        body.motion->transform = target;
      } else {
        body.rigid->setWorldTransform(target);
        body.rigid->setInterpolationWorldTransform(target);
        body.motion->transform = target;
        body.rigid->activate(true);
      }
    }
    pendingMoves.clear();
  }

  void EndTouchesOfBody(const BodyRecord& body) {
    for (std::uint32_t slot : body.colliders) tracker.EndTouchesOf(ColliderIdOf(slot));
  }

  // Joints -------------------------------------------------------------------------------

  btRigidBody& RigidOf(std::uint32_t slot) {
    return slot == kNoSlot ? btTypedConstraint::getFixedBody() : *bodies[slot].rigid;
  }

  // A frame given in a body's object frame, in the frame of Bullet's rigid body.
  btTransform InBulletFrame(std::uint32_t slot, const btTransform& frame) const {
    return slot == kNoSlot ? frame : bodies[slot].offsetInverse * frame;
  }

  void AttachJoint(JointRecord& joint) {
    if (joint.inWorld || !joint.enabled || !bodies[joint.body].inWorld) return;
    if (joint.connected != kNoSlot && !bodies[joint.connected].inWorld) return;
    const btTransform a = InBulletFrame(joint.body, joint.frameOnBody);
    const btTransform b = InBulletFrame(joint.connected, joint.frameOnConnected);
    if (joint.type == JointType::Hinge) {
      static_cast<btHingeConstraint&>(*joint.constraint).setFrames(a, b);
    } else {
      static_cast<btConeTwistConstraint&>(*joint.constraint).setFrames(a, b);
    }
    world->addConstraint(joint.constraint.get(), !joint.collide);
    joint.inWorld = true;
  }

  void DetachJoint(JointRecord& joint) {
    if (!joint.inWorld) return;
    world->removeConstraint(joint.constraint.get());
    joint.inWorld = false;
  }

  void ReleaseJoint(std::uint32_t slot) {
    JointRecord& joint = joints[slot];
    DetachJoint(joint);
    for (std::uint32_t side : {joint.body, joint.connected}) {
      if (side == kNoSlot) continue;
      std::vector<std::uint32_t>& list = bodies[side].joints;
      list.erase(std::remove(list.begin(), list.end(), slot), list.end());
    }
    // Awake bodies notice at once that nothing holds them any more.
    bodies[joint.body].rigid->activate(true);
    if (joint.connected != kNoSlot) bodies[joint.connected].rigid->activate(true);
    joint.Release();
    freeJoints.push_back(slot);
  }

  // Colliders ----------------------------------------------------------------------------

  static btCollisionShape* MakeShape(const ColliderShape& shape, ColliderRecord& record) {
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
      const Vec3 half = glm::max(glm::abs(box->size), Vec3{kMinExtent}) * 0.5f;
      return new btBoxShape(ToBullet(half));
    }
    if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
      return new btSphereShape(std::max(std::abs(sphere->radius), kMinExtent));
    }
    if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) {
      const float radius = std::max(std::abs(capsule->radius), kMinExtent);
      const float straight = std::max(std::abs(capsule->height) - 2.0f * radius, 0.0f);
      if (capsule->axis == 0) return new btCapsuleShapeX(radius, straight);
      if (capsule->axis == 2) return new btCapsuleShapeZ(radius, straight);
      return new btCapsuleShape(radius, straight);
    }
    const auto& mesh = std::get<MeshShape>(shape);
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) return nullptr;
    for (const Vec3& v : mesh.vertices) {
      if (!Finite(v)) return nullptr;
      record.meshVertices.insert(record.meshVertices.end(), {v.x, v.y, v.z});
    }
    for (std::uint32_t index : mesh.indices) {
      if (index >= mesh.vertices.size()) return nullptr;
      record.meshIndices.push_back(static_cast<int>(index));
    }
    record.meshData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.vertices.size()), record.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
    return new btBvhTriangleMeshShape(record.meshData.get(), true);
  }

  // Puts the collider where its state says: in its body's compound, as an own object in the
  // world, or nowhere.
  void Refresh(std::uint32_t slot) {
    ColliderRecord& collider = colliders[slot];
    if (collider.inWorld) {
      world->removeCollisionObject(collider.object.get());
      collider.inWorld = false;
    }
    BodyRecord* body = collider.body == kNoSlot ? nullptr : &bodies[collider.body];
    collider.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                       (collider.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    collider.object->setUserIndex(collider.trigger ? kTriggerObject : kStaticObject);
    if (body) {
      collider.object->setWorldTransform(ObjectPose(*body) * collider.placement);
    } else {
      collider.object->setWorldTransform(collider.placement);
    }
    const bool ownObject = collider.trigger || !body;
    if (ownObject && collider.enabled && (!body || body->enabled)) {
      world->addCollisionObject(collider.object.get(), AsFilter(LayerBit(collider.layer)), AsFilter(kAllLayers));
      collider.inWorld = true;
    }
    // A trigger on a body lives outside the compound, unless it just left it.
    if (body && (!collider.trigger || collider.child >= 0)) Rebuild(*body);
  }

  void InsertTrigger(std::uint32_t slot) {
    const auto at = std::lower_bound(triggers.begin(), triggers.end(), slot, [this](std::uint32_t a, std::uint32_t b) {
      return colliders[a].serial < colliders[b].serial;
    });
    triggers.insert(at, slot);
  }

  void EraseTrigger(std::uint32_t slot) { triggers.erase(std::remove(triggers.begin(), triggers.end(), slot), triggers.end()); }

  // Stepping -----------------------------------------------------------------------------

  void CollectContacts() {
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

  void CollectTriggers() {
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

  void TestTriggerAgainst(std::uint32_t slot, const btCollisionObject* object) {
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
      const float separation =
          Separation(trigger.object.get(), trigger.shape.get(), place, object, other.shape.get(), object->getWorldTransform());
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

  void Step(float dt) {
    ApplyMoves();
    world->stepSimulation(dt, 0, dt);
    for (std::uint32_t slot : triggers) {
      const ColliderRecord& trigger = colliders[slot];
      if (trigger.body == kNoSlot || !trigger.inWorld) continue;
      trigger.object->setWorldTransform(ObjectPose(bodies[trigger.body]) * trigger.placement);
      world->updateSingleAabb(trigger.object.get());
    }
    tracker.BeginStep();
    CollectContacts();
    CollectTriggers();
    tracker.FinishStep();
  }

  // Queries ------------------------------------------------------------------------------

  class ClosestHit final : public btCollisionWorld::RayResultCallback {
   public:
    ClosestHit(const Impl& impl, std::uint32_t mask, std::uint32_t ignoreBody)
        : impl_(impl), mask_(mask), ignoreBody_(ignoreBody) {
      m_collisionFilterMask = AsFilter(mask);
      m_collisionFilterGroup = AsFilter(kAllLayers);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if ((FromFilter(proxy->m_collisionFilterGroup) & mask_) == 0) return false;
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const int kind = object->getUserIndex();
      if (kind == kTriggerObject || kind == kQueryObject) return false;
      return !(kind == kBodyObject && static_cast<std::uint32_t>(object->getUserIndex2()) == ignoreBody_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
      const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
      const std::uint32_t slot = impl_.Resolve(result.m_collisionObject, child);
      if (slot == kNoSlot || (LayerBit(impl_.colliders[slot].layer) & mask_) == 0) return m_closestHitFraction;
      m_closestHitFraction = result.m_hitFraction;
      m_collisionObject = result.m_collisionObject;
      hitSlot = slot;
      normal = normalInWorldSpace ? result.m_hitNormalLocal
                                  : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      return result.m_hitFraction;
    }

    std::uint32_t hitSlot = kNoSlot;
    btVector3 normal{0, 0, 0};

   private:
    const Impl& impl_;
    std::uint32_t mask_;
    std::uint32_t ignoreBody_;
  };

  std::optional<RayHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask, BodyId ignore) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0.0f) return std::nullopt;
    const Vec3 unit = NormalizedOrZero(direction);
    if (unit == Vec3{0.0f}) return std::nullopt;
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * length);
    const std::uint32_t ignoreSlot = Body(ignore) ? ignore.index : kNoSlot;
    ClosestHit hit(*this, mask, ignoreSlot);
    world->rayTest(from, to, hit);
    if (hit.hitSlot == kNoSlot) return std::nullopt;
    RayHit out;
    out.distance = hit.m_closestHitFraction * length;
    out.point = origin + unit * out.distance;
    out.normal = NormalizedOrZero(FromBullet(hit.normal));
    out.collider = ColliderIdOf(hit.hitSlot);
    out.body = BodyIdOf(colliders[hit.hitSlot].body);
    return out;
  }

  void OverlapSphere(Vec3 centre, float radius, std::uint32_t mask, std::vector<ColliderId>& out) {
    out.clear();
    if (!Finite(centre) || !(radius >= 0.0f) || !Finite(radius)) return;
    querySphere->setUnscaledRadius(std::max(radius, kMinExtent));
    const btTransform place(btQuaternion::getIdentity(), ToBullet(centre));
    queryObject->setWorldTransform(place);
    btVector3 low;
    btVector3 high;
    querySphere->getAabb(place, low, high);
    candidates.clear();
    CandidateCollector collector(candidates, mask);
    broadphase->aabbTest(low, high, collector);
    found.clear();
    for (const btCollisionObject* object : candidates) {
      const int kind = object->getUserIndex();
      const auto slot = static_cast<std::uint32_t>(object->getUserIndex2());
      if (kind == kStaticObject) {
        const ColliderRecord& collider = colliders[slot];
        if ((LayerBit(collider.layer) & mask) != 0 &&
            Separation(queryObject.get(), querySphere.get(), place, object, collider.shape.get(),
                       object->getWorldTransform()) <= 0.0f) {
          found.push_back(slot);
        }
      } else if (kind == kBodyObject) {
        const BodyRecord& body = bodies[slot];
        for (std::size_t child = 0; child < body.children.size(); ++child) {
          const std::uint32_t childSlot = body.children[child];
          const ColliderRecord& collider = colliders[childSlot];
          if ((LayerBit(collider.layer) & mask) != 0 &&
              Separation(queryObject.get(), querySphere.get(), place, body.rigid.get(), collider.shape.get(),
                         ChildPlacement(body, static_cast<int>(child))) <= 0.0f) {
            found.push_back(childSlot);
          }
        }
      }
    }
    std::sort(found.begin(), found.end(), [this](std::uint32_t a, std::uint32_t b) { return colliders[a].serial < colliders[b].serial; });
    for (std::uint32_t slot : found) out.push_back(ColliderIdOf(slot));
  }

  // Debug view ---------------------------------------------------------------------------

  // An arc about centre in the plane of the unit directions u and v, angles in radians from u.
  static void DrawArc(DebugGeometry& out, const btTransform& place, const btVector3& centre, const btVector3& u,
                      const btVector3& v, float radius, Color color, float fromAngle, float toAngle) {
    constexpr int kSegments = 16;
    btVector3 previous(0, 0, 0);
    for (int i = 0; i <= kSegments; ++i) {
      const float angle = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / kSegments;
      const btVector3 point = place * (centre + u * (radius * std::cos(angle)) + v * (radius * std::sin(angle)));
      if (i > 0) out.AddLine(FromBullet(previous), FromBullet(point), color);
      previous = point;
    }
  }

  static btVector3 Axis(int axis) {
    btVector3 unit(0, 0, 0);
    unit[axis] = 1;
    return unit;
  }

  static void DrawShape(DebugGeometry& out, const ColliderRecord& collider, const btCollisionShape& shape,
                        const btTransform& place, Color color) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      btVector3 corners[8];
      for (int i = 0; i < 8; ++i) {
        corners[i] = place * btVector3((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(), (i & 4) ? half.z() : -half.z());
      }
      for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
          if ((i & bit) == 0) out.AddLine(FromBullet(corners[i]), FromBullet(corners[i | bit]), color);
        }
      }
    } else if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      const float radius = static_cast<const btSphereShape&>(shape).getRadius();
      for (int axis = 0; axis < 3; ++axis) {
        DrawArc(out, place, btVector3(0, 0, 0), Axis(axis), Axis((axis + 1) % 3), radius, color, 0, kFullTurn);
      }
    } else if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int up = capsule.getUpAxis();
      const float radius = capsule.getRadius();
      const btVector3 top = Axis(up) * capsule.getHalfHeight();
      const btVector3 u = Axis((up + 1) % 3);
      const btVector3 w = Axis((up + 2) % 3);
      DrawArc(out, place, top, u, w, radius, color, 0, kFullTurn);
      DrawArc(out, place, -top, u, w, radius, color, 0, kFullTurn);
      for (const btVector3& across : {u, w}) {
        out.AddLine(FromBullet(place * (top + across * radius)), FromBullet(place * (-top + across * radius)), color);
        out.AddLine(FromBullet(place * (top - across * radius)), FromBullet(place * (-top - across * radius)), color);
        DrawArc(out, place, top, across, Axis(up), radius, color, 0, kFullTurn / 2);
        DrawArc(out, place, -top, across, -Axis(up), radius, color, 0, kFullTurn / 2);
      }
    } else if (!collider.meshIndices.empty()) {
      for (std::size_t i = 0; i + 2 < collider.meshIndices.size(); i += 3) {
        btVector3 corner[3];
        for (std::size_t k = 0; k < 3; ++k) {
          const auto v = static_cast<std::size_t>(collider.meshIndices[i + k]) * 3;
          corner[k] = place * btVector3(collider.meshVertices[v], collider.meshVertices[v + 1], collider.meshVertices[v + 2]);
        }
        for (int k = 0; k < 3; ++k) out.AddLine(FromBullet(corner[k]), FromBullet(corner[(k + 1) % 3]), color);
      }
    }
  }

  void DebugDraw(DebugGeometry& out) const {
    constexpr Color kStatic{0.6f, 0.6f, 0.6f, 1.0f};
    constexpr Color kDynamic{0.2f, 0.9f, 0.3f, 1.0f};
    constexpr Color kSleeping{0.1f, 0.45f, 0.15f, 1.0f};
    constexpr Color kKinematic{0.3f, 0.5f, 1.0f, 1.0f};
    constexpr Color kTrigger{1.0f, 0.85f, 0.2f, 1.0f};
    for (const ColliderRecord& collider : colliders) {
      if (!collider.live) continue;
      if (collider.inWorld) {
        DrawShape(out, collider, *collider.shape, collider.object->getWorldTransform(), collider.trigger ? kTrigger : kStatic);
      } else if (collider.child >= 0) {
        const BodyRecord& body = bodies[collider.body];
        const Color color = body.type == BodyType::Kinematic ? kKinematic : (body.rigid->isActive() ? kDynamic : kSleeping);
        DrawShape(out, collider, *collider.shape, ChildPlacement(body, collider.child), color);
      }
    }
    // Each joint that acts: a short line along its axis through its anchor.
    constexpr Color kJoint{1.0f, 0.3f, 0.9f, 1.0f};
    constexpr float kHalfLength = 0.15f;
    for (const JointRecord& joint : joints) {
      if (!joint.inWorld) continue;
      const btTransform frame = ObjectPose(bodies[joint.body]) * joint.frameOnBody;
      const btVector3 along = frame.getBasis().getColumn(joint.type == JointType::Hinge ? 2 : 0) * kHalfLength;
      out.AddLine(FromBullet(frame.getOrigin() - along), FromBullet(frame.getOrigin() + along), kJoint);
    }
  }

  Vec3 gravity;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  PairFilter filter;
  std::unique_ptr<btSphereShape> querySphere;
  std::unique_ptr<btCollisionObject> queryObject;

  std::vector<BodyRecord> bodies;
  std::vector<std::uint32_t> freeBodies;
  std::vector<ColliderRecord> colliders;
  std::vector<std::uint32_t> freeColliders;
  std::vector<JointRecord> joints;
  std::vector<std::uint32_t> freeJoints;
  std::vector<std::uint32_t> triggers;  // collider slots in creation order
  std::vector<std::uint32_t> pendingMoves;
  std::uint64_t nextSerial = 0;
  std::array<std::uint32_t, kLayerCount> layerMasks{};
  ContactTracker tracker;

  // Scratch space of the queries, kept between calls so that they allocate nothing.
  std::vector<const btCollisionObject*> candidates;
  std::vector<std::uint32_t> found;
};

PhysicsWorld::PhysicsWorld(Vec3 gravity) : impl_(std::make_unique<Impl>(gravity)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
  if (!Finite(gravity)) return;
  impl_->gravity = gravity;
  impl_->world->setGravity(ToBullet(gravity));
  for (auto& body : impl_->bodies) {
    if (body.live) impl_->ApplyGravity(body);
  }
}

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
  for (auto& body : impl_->bodies) {
    if (body.live && body.inWorld) impl_->Rebuild(body);
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return ValidLayer(a) && ValidLayer(b) && impl_->LayersMeet(a, b);
}

BodyId PhysicsWorld::CreateBody(const BodySettings& settings) {
  Impl& impl = *impl_;
  std::uint32_t slot;
  if (!impl.freeBodies.empty()) {
    slot = impl.freeBodies.back();
    impl.freeBodies.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(impl.bodies.size());
    impl.bodies.emplace_back();
  }
  Impl::BodyRecord& body = impl.bodies[slot];
  body.live = true;
  body.userData = settings.userData;
  body.type = settings.type;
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
  body.rigid->setUserIndex2(static_cast<int>(slot));
  body.rigid->setFlags(body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  impl.Rebuild(body);
  return {slot, body.generation};
}

void PhysicsWorld::RemoveBody(BodyId id) {
  Impl& impl = *impl_;
  Impl::BodyRecord* body = impl.Body(id);
  if (!body) return;
  while (!body->joints.empty()) impl.ReleaseJoint(body->joints.back());
  impl.EndTouchesOfBody(*body);
  impl.RemoveFromWorld(*body);
  const btTransform pose = Impl::ObjectPose(*body);
  const std::vector<std::uint32_t> attached = std::move(body->colliders);
  body->colliders.clear();
  impl.Rebuild(*body);  // empties the compound before its children can go
  impl.RemoveFromWorld(*body);
  for (std::uint32_t slot : attached) {
    Impl::ColliderRecord& collider = impl.colliders[slot];
    collider.placement = pose * collider.placement;
    collider.body = kNoSlot;
    collider.child = -1;
    impl.Refresh(slot);
  }
  body->Release();
  impl.freeBodies.push_back(id.index);
}

bool PhysicsWorld::Exists(BodyId body) const { return impl_->Body(body) != nullptr; }

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
  Impl& impl = *impl_;
  Impl::BodyRecord* body = impl.Body(id);
  if (!body || body->enabled == enabled) return;
  if (!enabled) impl.EndTouchesOfBody(*body);
  body->enabled = enabled;
  for (std::uint32_t slot : body->colliders) {
    if (impl.colliders[slot].trigger) impl.Refresh(slot);
  }
  impl.Rebuild(*body);
}

bool PhysicsWorld::BodyEnabled(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body && body->enabled;
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body ? body->type : BodyType::Dynamic;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body || body->type == type) return;
  body->type = type;
  // A kinematic body starts from where it is, without the velocity of its last move.
  body->motion->transform = body->rigid->getWorldTransform();
  body->rigid->setInterpolationWorldTransform(body->motion->transform);
  impl_->Rebuild(*body);
}

float PhysicsWorld::Mass(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body ? body->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body || !Finite(mass)) return;
  body->mass = std::max(mass, kMinMass);
  impl_->ConfigureBody(*body);
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body && body->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body) return;
  body->useGravity = useGravity;
  impl_->ApplyGravity(*body);
  body->rigid->activate(true);
}

RotationLocks PhysicsWorld::GetRotationLocks(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body ? body->locks : RotationLocks{};
}

void PhysicsWorld::SetRotationLocks(BodyId id, RotationLocks locks) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body) return;
  body->locks = locks;
  body->rigid->setAngularFactor(btVector3(locks.x ? 0 : 1, locks.y ? 0 : 1, locks.z ? 0 : 1));
}

std::uint64_t PhysicsWorld::BodyUserData(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body ? body->userData : 0;
}

Vec3 PhysicsWorld::BodyPosition(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body ? FromBullet(Impl::ObjectPose(*body).getOrigin()) : Vec3{0.0f};
}

Quat PhysicsWorld::BodyRotation(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body ? FromBullet(Impl::ObjectPose(*body).getRotation()) : Quat{1, 0, 0, 0};
}

void PhysicsWorld::SetBodyPose(BodyId id, Vec3 position, Quat rotation) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body || !Finite(position)) return;
  impl_->SetPose(*body, ToBullet(position, Normalised(rotation)));
}

void PhysicsWorld::SetBodyRotation(BodyId id, Quat rotation) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body) return;
  btTransform pose = Impl::ObjectPose(*body);
  pose.setRotation(ToBullet(Normalised(rotation)));
  const bool movePosition = body->hasMovePosition;
  impl_->SetPose(*body, pose);
  if (movePosition) body->hasMovePosition = true;
}

void PhysicsWorld::MoveBodyPosition(BodyId id, Vec3 position) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body || !Finite(position)) return;
  body->hasMovePosition = true;
  body->movePosition = ToBullet(position);
  impl_->QueueMove(*body, id.index);
}

void PhysicsWorld::MoveBodyRotation(BodyId id, Quat rotation) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body) return;
  body->hasMoveRotation = true;
  body->moveRotation = ToBullet(Normalised(rotation));
  impl_->QueueMove(*body, id.index);
}

Vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body ? FromBullet(body->rigid->getLinearVelocity()) : Vec3{0.0f};
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec3 velocity) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body || body->type != BodyType::Dynamic || !Finite(velocity)) return;
  // A sleeping body would ignore the new velocity.
  body->rigid->activate(true);
  body->rigid->setLinearVelocity(ToBullet(velocity));
}

Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body ? FromBullet(body->rigid->getAngularVelocity()) : Vec3{0.0f};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 velocity) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body || body->type != BodyType::Dynamic || !Finite(velocity)) return;
  body->rigid->activate(true);
  body->rigid->setAngularVelocity(ToBullet(velocity) * body->rigid->getAngularFactor());
}

void PhysicsWorld::AddForce(BodyId id, Vec3 force, ForceMode mode) {
  Impl::BodyRecord* body = impl_->Body(id);
  if (!body || body->type != BodyType::Dynamic || !Finite(force)) return;
  btRigidBody& rigid = *body->rigid;
  rigid.activate(true);
  const btVector3 f = ToBullet(force);
  switch (mode) {
    case ForceMode::Force: rigid.applyCentralForce(f); break;
    case ForceMode::Acceleration: rigid.applyCentralForce(f * body->mass); break;
    case ForceMode::Impulse: rigid.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rigid.setLinearVelocity(rigid.getLinearVelocity() + f); break;
  }
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, Vec3 centre, float radius, ForceMode mode) {
  const Impl::BodyRecord* body = impl_->Body(id);
  if (!body || !Finite(force) || !Finite(centre) || std::isnan(radius)) return;
  const Vec3 offset = FromBullet(body->rigid->getCenterOfMassPosition()) - centre;
  const float distance = glm::length(offset);
  if (radius > 0.0f && distance > radius) return;
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  AddForce(id, NormalizedOrZero(offset) * (force * falloff), mode);
}

bool PhysicsWorld::IsAwake(BodyId id) const {
  const Impl::BodyRecord* body = impl_->Body(id);
  return body && body->rigid->isActive();
}

void PhysicsWorld::WakeUp(BodyId id) {
  if (Impl::BodyRecord* body = impl_->Body(id)) body->rigid->activate(true);
}

ColliderId PhysicsWorld::CreateCollider(const ColliderSettings& settings, BodyId bodyId) {
  Impl& impl = *impl_;
  Impl::BodyRecord* body = nullptr;
  if (!bodyId.IsNone()) {
    body = impl.Body(bodyId);
    if (!body) return {};
  }
  if (body && std::holds_alternative<MeshShape>(settings.shape)) return {};
  std::uint32_t slot;
  if (!impl.freeColliders.empty()) {
    slot = impl.freeColliders.back();
    impl.freeColliders.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(impl.colliders.size());
    impl.colliders.emplace_back();
  }
  Impl::ColliderRecord& collider = impl.colliders[slot];
  collider.shape.reset(Impl::MakeShape(settings.shape, collider));
  if (!collider.shape) {
    collider.Release();
    impl.freeColliders.push_back(slot);
    return {};
  }
  collider.live = true;
  collider.serial = ++impl.nextSerial;
  collider.userData = settings.userData;
  collider.trigger = settings.isTrigger;
  collider.enabled = settings.enabled;
  collider.layer = ValidLayer(settings.layer) ? settings.layer : 0;
  const Vec3 centre = Finite(settings.centre) ? settings.centre : Vec3{0.0f};
  collider.placement = ToBullet(centre, Normalised(settings.rotation));
  collider.object = std::make_unique<btCollisionObject>();
  collider.object->setCollisionShape(collider.shape.get());
  collider.object->setUserIndex2(static_cast<int>(slot));
  collider.object->setFriction(std::max(Finite(settings.friction) ? settings.friction : 0.0f, 0.0f));
  collider.object->setRestitution(std::clamp(Finite(settings.restitution) ? settings.restitution : 0.0f, 0.0f, 1.0f));
  if (body) {
    collider.body = bodyId.index;
    body->colliders.push_back(slot);
  }
  if (collider.trigger) impl.InsertTrigger(slot);
  impl.Refresh(slot);
  return {slot, collider.generation};
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
  Impl& impl = *impl_;
  Impl::ColliderRecord* collider = impl.Collider(id);
  if (!collider) return;
  impl.tracker.EndTouchesOf(id);
  if (collider->inWorld) {
    impl.world->removeCollisionObject(collider->object.get());
    collider->inWorld = false;
  }
  if (collider->trigger) impl.EraseTrigger(id.index);
  if (collider->body != kNoSlot) {
    Impl::BodyRecord& body = impl.bodies[collider->body];
    body.colliders.erase(std::remove(body.colliders.begin(), body.colliders.end(), id.index), body.colliders.end());
    impl.Rebuild(body);
  }
  collider->Release();
  impl.freeColliders.push_back(id.index);
}

bool PhysicsWorld::Exists(ColliderId collider) const { return impl_->Collider(collider) != nullptr; }

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  Impl::ColliderRecord* collider = impl_->Collider(id);
  if (!collider || collider->enabled == enabled) return;
  if (!enabled) impl_->tracker.EndTouchesOf(id);
  collider->enabled = enabled;
  impl_->Refresh(id.index);
}

bool PhysicsWorld::ColliderEnabled(ColliderId id) const {
  const Impl::ColliderRecord* collider = impl_->Collider(id);
  return collider && collider->enabled;
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
  Impl::ColliderRecord* collider = impl_->Collider(id);
  if (!collider || collider->trigger == isTrigger) return;
  impl_->tracker.EndTouchesOf(id);
  collider->trigger = isTrigger;
  if (isTrigger) {
    impl_->InsertTrigger(id.index);
  } else {
    impl_->EraseTrigger(id.index);
  }
  impl_->Refresh(id.index);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  const Impl::ColliderRecord* collider = impl_->Collider(id);
  return collider && collider->trigger;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  Impl::ColliderRecord* collider = impl_->Collider(id);
  if (!collider || !ValidLayer(layer) || collider->layer == layer) return;
  collider->layer = layer;
  impl_->Refresh(id.index);
}

int PhysicsWorld::ColliderLayer(ColliderId id) const {
  const Impl::ColliderRecord* collider = impl_->Collider(id);
  return collider ? collider->layer : 0;
}

void PhysicsWorld::SetColliderPlacement(ColliderId id, Vec3 centre, Quat rotation) {
  Impl& impl = *impl_;
  Impl::ColliderRecord* collider = impl.Collider(id);
  if (!collider || !Finite(centre)) return;
  collider->placement = ToBullet(centre, Normalised(rotation));
  if (collider->body == kNoSlot) {
    collider->object->setWorldTransform(collider->placement);
    if (collider->inWorld) impl.world->updateSingleAabb(collider->object.get());
    return;
  }
  Impl::BodyRecord& body = impl.bodies[collider->body];
  if (collider->trigger) {
    impl.FollowBody(body);
  } else if (collider->child >= 0 && body.compoundShape) {
    body.compound->updateChildTransform(collider->child, collider->placement);
    if (body.inWorld) impl.world->updateSingleAabb(body.rigid.get());
    body.rigid->activate(true);
  } else if (collider->child >= 0) {
    impl.Rebuild(body);
  }
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
  const Impl::ColliderRecord* collider = impl_->Collider(id);
  return collider ? impl_->BodyIdOf(collider->body) : BodyId{};
}

std::uint64_t PhysicsWorld::ColliderUserData(ColliderId id) const {
  const Impl::ColliderRecord* collider = impl_->Collider(id);
  return collider ? collider->userData : 0;
}

JointId PhysicsWorld::CreateJoint(const JointSettings& settings) {
  Impl& impl = *impl_;
  Impl::BodyRecord* body = impl.Body(settings.body);
  if (!body) return {};
  Impl::BodyRecord* connected = nullptr;
  if (!settings.connectedBody.IsNone()) {
    connected = impl.Body(settings.connectedBody);
    if (!connected || connected == body) return {};
  }
  std::uint32_t slot;
  if (!impl.freeJoints.empty()) {
    slot = impl.freeJoints.back();
    impl.freeJoints.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(impl.joints.size());
    impl.joints.emplace_back();
  }
  Impl::JointRecord& joint = impl.joints[slot];
  joint.live = true;
  joint.type = settings.type;
  joint.body = settings.body.index;
  joint.connected = connected ? settings.connectedBody.index : kNoSlot;
  joint.collide = settings.enableCollision;
  const btTransform frame = JointFrame(settings);
  joint.frameOnBody = Impl::ObjectPose(*body).inverse() * frame;
  joint.frameOnConnected = connected ? Impl::ObjectPose(*connected).inverse() * frame : frame;
  btRigidBody& a = impl.RigidOf(joint.body);
  btRigidBody& b = impl.RigidOf(joint.connected);
  const btTransform inA = impl.InBulletFrame(joint.body, joint.frameOnBody);
  const btTransform inB = impl.InBulletFrame(joint.connected, joint.frameOnConnected);
  if (settings.type == JointType::Hinge) {
    auto hinge = std::make_unique<btHingeConstraint>(a, b, inA, inB);
    if (settings.useLimits) {
      const float low = Radians(settings.lowerLimit, 180.0f);
      hinge->setLimit(low, std::max(low, Radians(settings.upperLimit, 180.0f)));
    }
    joint.constraint = std::move(hinge);
  } else {
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
    cone->setLimit(Radians(settings.swingSpan1, 180.0f), Radians(settings.swingSpan2, 180.0f),
                   Radians(settings.twistSpan, 180.0f));
    joint.constraint = std::move(cone);
  }
  body->joints.push_back(slot);
  if (connected) connected->joints.push_back(slot);
  impl.AttachJoint(joint);
  return {slot, joint.generation};
}

void PhysicsWorld::RemoveJoint(JointId id) {
  if (impl_->Joint(id)) impl_->ReleaseJoint(id.index);
}

bool PhysicsWorld::Exists(JointId joint) const { return impl_->Joint(joint) != nullptr; }

void PhysicsWorld::SetJointEnabled(JointId id, bool enabled) {
  Impl::JointRecord* joint = impl_->Joint(id);
  if (!joint || joint->enabled == enabled) return;
  joint->enabled = enabled;
  if (enabled) {
    impl_->AttachJoint(*joint);
  } else {
    impl_->DetachJoint(*joint);
  }
  impl_->bodies[joint->body].rigid->activate(true);
}

bool PhysicsWorld::JointEnabled(JointId id) const {
  const Impl::JointRecord* joint = impl_->Joint(id);
  return joint && joint->enabled;
}

float PhysicsWorld::HingeAngle(JointId id) const {
  Impl& impl = *impl_;
  const Impl::JointRecord* joint = impl.Joint(id);
  if (!joint || joint->type != JointType::Hinge) return 0.0f;
  auto& hinge = static_cast<btHingeConstraint&>(*joint->constraint);
  return glm::degrees(static_cast<float>(hinge.getHingeAngle(impl.RigidOf(joint->body).getCenterOfMassTransform(),
                                                             impl.RigidOf(joint->connected).getCenterOfMassTransform())));
}

Vec3 PhysicsWorld::JointAnchor(JointId id) const {
  const Impl::JointRecord* joint = impl_->Joint(id);
  if (!joint) return Vec3{0.0f};
  return FromBullet((Impl::ObjectPose(impl_->bodies[joint->body]) * joint->frameOnBody).getOrigin());
}

Vec3 PhysicsWorld::ConnectedAnchor(JointId id) const {
  const Impl::JointRecord* joint = impl_->Joint(id);
  if (!joint) return Vec3{0.0f};
  if (joint->connected == kNoSlot) return FromBullet(joint->frameOnConnected.getOrigin());
  return FromBullet((Impl::ObjectPose(impl_->bodies[joint->connected]) * joint->frameOnConnected).getOrigin());
}

void PhysicsWorld::Step(float dt) {
  if (!Finite(dt) || dt <= 0.0f) return;
  impl_->Step(dt);
}

void PhysicsWorld::DeliverEvents(ContactSink& sink) { impl_->tracker.Deliver(sink); }

std::optional<RayHit> PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                            BodyId ignore) const {
  return impl_->RayCast(origin, direction, maxDistance, mask, ignore);
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, std::uint32_t mask, std::vector<ColliderId>& out) const {
  impl_->OverlapSphere(centre, radius, mask, out);
}

std::optional<RayHit> PhysicsWorld::DirectViewHit(Vec3 from, Vec3 to, std::uint32_t mask) const {
  const Vec3 along = to - from;
  return RayCast(from + kUp, along, glm::length(along) + 1.0f, mask);
}

void PhysicsWorld::DebugDraw(DebugGeometry& out) const { impl_->DebugDraw(out); }

}  // namespace engine
