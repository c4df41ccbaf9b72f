/*
 * Keeps the scene's components and the records of the PhysicsWorld in step, in both directions.
 * Components are listed here while switched on, and their records carry a pointer back to them,
 * which is how hits and contact events find their way to scene objects. Version numbers tell a
 * move made by code from one made by the simulation. Switching a body or collider off keeps its
 * record for reuse, while removing it drops the record and clears the id.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

// Components are the user data of their world records; a record outlives none of them.
template <class T>
std::uint64_t UserDataOf(T* component) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(component));
}

template <class T>
T* FromUserData(std::uint64_t data) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(data));
}

// The scale along each axis is the length of that column of the matrix, so rotation does not
// affect it and no component is negative.
Vec3 WorldScale(const Transform& t) {
  const Mat4& m = t.LocalToWorld();
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

}  // namespace

// Turns world events into calls on the listeners of both objects concerned.
class Physics::Dispatch final : public ContactSink {
 public:
  explicit Dispatch(Physics& physics) : physics_(physics) {}

  // Tells the collider's own object first, then the object of its body if that is another one. A
  // collider on a child thus reaches listeners on both child and parent, while a collider beside
  // its body is reported once.
  void OnContact(const ContactEvent& event) override {
    if (physics_.quiet_) return;
    Collider* self = physics_.ColliderOf(event.self);
    Collider* other = physics_.ColliderOf(event.other);
    if (!self || !other) return;
    const Collision collision{*other, physics_.BodyOf(event.otherBody), event.Points()};
    Object& own = self->GetObject();
    Tell(own, event, collision);
    RigidBody* body = physics_.BodyOf(event.selfBody);
    if (body && &body->GetObject() != &own) Tell(body->GetObject(), event, collision);
  }

 private:
  static void Tell(Object& object, const ContactEvent& event, const Collision& collision) {
    const auto& components = object.Components();
    // Listeners may add components as they go.
    for (std::size_t i = 0; i < components.size(); ++i) {
      // The shared pointer is copied, not referenced: a listener may add components, which can
      // move the list's storage, or drop itself while its own callback is still running.
      const std::shared_ptr<Component> keep = components[i];
      auto* listener = dynamic_cast<ContactListener*>(keep.get());
      if (!listener) continue;
      if (event.kind == ContactKind::Collision) {
        switch (event.phase) {
          case ContactPhase::Begin: listener->OnCollisionEnter(collision); break;
          case ContactPhase::Stay: listener->OnCollisionStay(collision); break;
          case ContactPhase::End: listener->OnCollisionExit(collision); break;
        }
      } else {
        switch (event.phase) {
          case ContactPhase::Begin: listener->OnTriggerEnter(collision.collider); break;
          case ContactPhase::Stay: listener->OnTriggerStay(collision.collider); break;
          case ContactPhase::End: listener->OnTriggerExit(collision.collider); break;
        }
      }
    }
  }

  Physics& physics_;
};

Physics::Physics(Engine& engine, Vec3 gravity)
    : log_(engine.GetLog()), world_(gravity), dispatch_(std::make_unique<Dispatch>(*this)) {
  found_.reserve(256);
}

// Defined here because the header only declares Dispatch, and unique_ptr needs the complete type
// to delete it.
Physics::~Physics() = default;

// ---- Queries ------------------------------------------------------------------------------

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                           const RigidBody* ignore) const {
  return InSceneTerms(world_.RayCast(origin, direction, maxDistance, mask.bits, ignore ? ignore->id_ : BodyId{}));
}

// The ids pass through found_, a scratch list shared by all calls, so one query must finish before
// the next starts. Whatever out held before is lost.
void Physics::OverlapSphere(Vec3 centre, float radius, LayerMask mask, std::vector<Collider*>& out) const {
  world_.OverlapSphere(centre, radius, mask.bits, found_);
  out.clear();
  for (ColliderId id : found_) {
    if (Collider* c = ColliderOf(id)) out.push_back(c);
  }
}

std::optional<RaycastHit> Physics::InSceneTerms(const std::optional<RayHit>& hit) const {
  if (!hit) return std::nullopt;
  Collider* collider = ColliderOf(hit->collider);
  if (!collider) return std::nullopt;
  return RaycastHit{hit->point, hit->normal, hit->distance, collider, BodyOf(hit->body)};
}

// Contact events may name colliders and bodies removed since they were queued; those have no
// component any more.
Collider* Physics::ColliderOf(ColliderId id) const {
  return world_.Exists(id) ? FromUserData<Collider>(world_.ColliderUserData(id)) : nullptr;
}

RigidBody* Physics::BodyOf(BodyId id) const {
  return world_.Exists(id) ? FromUserData<RigidBody>(world_.BodyUserData(id)) : nullptr;
}

// ---- The step -----------------------------------------------------------------------------

void Physics::PhysicsStep(float dt) {
  // Moves go in before joints are made, because Connect takes anchor and axes from the transforms
  // and the joint's rest pose is the bodies' pose at that moment. Placements come back before
  // delivery, so listeners see objects where the step left them.
  TakeOverMovedObjects();
  ConnectWaitingJoints();
  world_.Step(dt);
  HandBackPlacements();
  Deliver();
}

void Physics::TakeOverMovedObjects() {
  // Bodies are synced before colliders.
  for (RigidBody* body : bodies_) {
    const Transform& t = body->GetTransform();
    if (t.Version() == body->syncedVersion_) continue;
    world_.SetBodyPose(body->id_, t.Position(), t.Rotation());
    body->syncedVersion_ = t.Version();
  }
  for (Collider* collider : colliders_) {
    const int layer = collider->GetObject().Layer();
    if (layer != collider->syncedLayer_) {
      world_.SetColliderLayer(collider->id_, layer);
      collider->syncedLayer_ = layer;
    }
    const Transform& t = collider->GetTransform();
    if (t.Version() == collider->syncedVersion_) continue;
    // A collider that moved along with its body has the same pose relative to it, and Place then
    // writes nothing.
    Place(*collider, world_.ColliderBody(collider->id_));
    collider->syncedVersion_ = t.Version();
  }
}

void Physics::HandBackPlacements() {
  for (RigidBody* body : bodies_) {
    // A sleeping body has not been moved by the step, so its transform is left alone.
    if (!world_.IsAwake(body->id_)) continue;
    Transform& t = body->GetTransform();
    const Vec3 position = world_.BodyPosition(body->id_);
    const Quat rotation = world_.BodyRotation(body->id_);
    if (!SamePoint(position, t.Position()) || !SameRotation(rotation, t.Rotation())) {
      t.SetPositionAndRotation(position, rotation);
    }
    // Recorded after the write, so that the next TakeOverMovedObjects does not take the
    // simulation's own result for a move made by code.
    body->syncedVersion_ = t.Version();
  }
}

void Physics::Deliver() { world_.DeliverEvents(*dispatch_); }

void Physics::SceneLoaded(Scene&) {
  // What the old scene's tear-down left queued concerns nobody now.
  Deliver();
  // Cleared only after Deliver, so that Dispatch drops the old scene's events instead of passing
  // them to listeners.
  quiet_ = false;
}

void Physics::SceneUnloading(Scene&) { quiet_ = true; }

// ---- Components joining and leaving -------------------------------------------------------

template <class T>
void Physics::List(std::vector<T*>& list, T& item) {
  // listIndex_ is the item's place in the list, or negative when it is not listed, so listing
  // twice has no effect.
  if (item.listIndex_ >= 0) return;
  item.listIndex_ = static_cast<int>(list.size());
  list.push_back(&item);
}

// Removes in constant time by moving the last item into the gap, so the order changes: taking A
// out of A, B, C leaves C, B with C's index now 0. When the item is itself the last, its index is
// rewritten first, which is why the reset to -1 must come at the end.
template <class T>
void Physics::Unlist(std::vector<T*>& list, T& item) {
  if (item.listIndex_ < 0) return;
  const auto index = static_cast<std::size_t>(item.listIndex_);
  list[index] = list.back();
  list[index]->listIndex_ = item.listIndex_;
  list.pop_back();
  item.listIndex_ = -1;
}

void Physics::AddBody(RigidBody& body) {
  body.physics_ = this;
  const Transform& t = body.GetTransform();
  // A body that was only switched off still has its record; it gets the object's present pose
  // before it is enabled again.
  if (world_.Exists(body.id_)) {
    world_.SetBodyPose(body.id_, t.Position(), t.Rotation());
    world_.SetBodyEnabled(body.id_, true);
  } else {
    BodySettings settings = body.Settings();
    settings.position = t.Position();
    settings.rotation = t.Rotation();
    settings.userData = UserDataOf(&body);
    body.id_ = world_.CreateBody(settings);
  }
  body.syncedVersion_ = t.Version();
  List(bodies_, body);
  // Colliders switched on before their body was join it now.
  below_.clear();
  body.GetObject().GetComponentsInChildren<Collider>(below_);
  for (Collider* collider : below_) {
    // Only listed colliders whose nearest body is this one are refreshed. Those under another body
    // further down stay with that body, and those already attached need nothing.
    if (collider->listIndex_ >= 0 && BodyFor(*collider) == &body && world_.ColliderBody(collider->id_) != body.id_) {
      RefreshCollider(*collider);
    }
  }
}

// The id is kept, so that AddBody can switch the same record on again.
void Physics::DisableBody(RigidBody& body) {
  Unlist(bodies_, body);
  world_.SetBodyEnabled(body.id_, false);
  Deliver();
}

void Physics::RemoveBody(RigidBody& body) {
  Unlist(bodies_, body);
  world_.RemoveBody(body.id_);
  // With the id cleared, a later AddBody creates a new record.
  body.id_ = {};
  Deliver();
}

RigidBody* Physics::BodyFor(const Collider& collider) const {
  // The nearest body that has been in the world; a switched-off one keeps its colliders for
  // when it comes back, as pooled objects do.
  RigidBody* body = collider.GetComponentInParent<RigidBody>();
  // The search does not go on past a nearest body that has no record; the collider then counts as
  // having no body until AddBody refreshes it.
  return body && world_.Exists(body->id_) ? body : nullptr;
}

// Gives the world the collider's pose relative to its body, or its world pose when there is none.
// With the body at (10, 0, 0) turned 90 degrees about y and the centre at (10, 0, -2), the offset
// (0, 0, -2) is turned back to (2, 0, 0).
void Physics::Place(Collider& collider, BodyId bodyId) {
  const Transform& t = collider.GetTransform();
  Vec3 centre = t.TransformPoint(collider._center);
  Quat rotation = t.Rotation();
  if (const RigidBody* body = BodyOf(bodyId)) {
    const Transform& bt = body->GetTransform();
    const Quat toBody = glm::inverse(bt.Rotation());
    centre = toBody * (centre - bt.Position());
    rotation = toBody * rotation;
  }
  if (SamePoint(centre, collider.placedCentre_) && SameRotation(rotation, collider.placedRotation_)) return;
  collider.placedCentre_ = centre;
  collider.placedRotation_ = rotation;
  world_.SetColliderPlacement(collider.id_, centre, rotation);
}

void Physics::AddCollider(Collider& collider) {
  collider.physics_ = this;
  const RigidBody* body = BodyFor(collider);
  const BodyId bodyId = body ? body->id_ : BodyId{};
  Object& object = collider.GetObject();
  // A record still attached to the same body is reused with the shape and material it was made
  // with; only placement, layer and enabled state are brought up to date. A change of body needs a
  // new record.
  if (world_.Exists(collider.id_) && world_.ColliderBody(collider.id_) == bodyId) {
    Place(collider, bodyId);
    world_.SetColliderLayer(collider.id_, object.Layer());
    world_.SetColliderEnabled(collider.id_, true);
  } else {
    world_.RemoveCollider(collider.id_);
    collider.id_ = {};
    const std::optional<ColliderShape> shape = collider.ShapeAt(WorldScale(collider.GetTransform()));
    ColliderSettings settings;
    if (shape) settings.shape = *shape;
    settings.isTrigger = collider._isTrigger;
    settings.layer = object.Layer();
    settings.friction = collider._friction;
    settings.restitution = collider._bounciness;
    settings.userData = UserDataOf(&collider);
    if (shape) collider.id_ = world_.CreateCollider(settings, bodyId);
    // Reached both when the collider has no shape to give and when the world refuses it. Returning
    // before List keeps the step loops from visiting a collider without a record.
    if (collider.id_.IsNone()) {
      log_.Error(object.Path() + ": " + (collider.Type() ? collider.Type()->name : std::string("collider")) +
                 ": the physics world refused its shape; the collider stays out");
      return;
    }
    // Place skips a pose equal to the last one it wrote, so these must go back to identity for the
    // new record; values left from the old one could suppress a needed write.
    collider.placedCentre_ = Vec3{0.0f};
    collider.placedRotation_ = Quat{1, 0, 0, 0};
    Place(collider, bodyId);
  }
  collider.syncedVersion_ = collider.GetTransform().Version();
  collider.syncedLayer_ = object.Layer();
  List(colliders_, collider);
}

void Physics::RefreshCollider(Collider& collider) {
  // Unlisted first, because AddCollider lists the collider again only if it succeeds.
  Unlist(colliders_, collider);
  AddCollider(collider);
  Deliver();
}

void Physics::DisableCollider(Collider& collider) {
  Unlist(colliders_, collider);
  world_.SetColliderEnabled(collider.id_, false);
  Deliver();
}

void Physics::AddJoint(Joint& joint) {
  joint.physics_ = this;
  // A joint already waiting is not queued twice.
  if (std::find(waitingJoints_.begin(), waitingJoints_.end(), &joint) != waitingJoints_.end()) return;
  if (!Connect(joint)) waitingJoints_.push_back(&joint);
}

// Covers a joint that is still waiting as well as one that is in the world, and may be called
// again after either.
void Physics::RemoveJoint(Joint& joint) {
  waitingJoints_.erase(std::remove(waitingJoints_.begin(), waitingJoints_.end(), &joint), waitingJoints_.end());
  // Gone already when one of its bodies went.
  if (world_.Exists(joint.id_)) world_.RemoveJoint(joint.id_);
  joint.id_ = {};
}

bool Physics::Connect(Joint& joint) {
  const RigidBody* own = joint.GetComponent<RigidBody>();
  if (!own || !world_.Exists(own->id_)) return false;
  const RigidBody* other = joint._connectedBody.Get();
  // A joint meant for two bodies waits while the other is missing; without this test it would be
  // tied to the world by the empty connectedBody below.
  if (joint.holdsTwoBodies_ && (!other || !world_.Exists(other->id_))) return false;
  const Transform& t = joint.GetTransform();
  JointSettings settings = joint.KindSettings();
  settings.body = own->id_;
  settings.connectedBody = other ? other->id_ : BodyId{};
  settings.anchor = t.TransformPoint(joint._anchor);
  settings.axis = t.TransformDirection(joint._axis);
  // KindSettings gives the swing axis in the object's frame, so it is turned into the world here.
  settings.swingAxis = t.TransformDirection(settings.swingAxis);
  settings.enableCollision = joint._enableCollision;
  joint.id_ = world_.CreateJoint(settings);
  // A joint the world refuses also counts as unconnected, so it stays in the waiting list and is
  // tried again at the next step.
  return !joint.id_.IsNone();
}

void Physics::ConnectWaitingJoints() {
  for (std::size_t i = 0; i < waitingJoints_.size();) {
    if (Connect(*waitingJoints_[i])) {
      // The index stays put after an erase, since the next joint slides into this place: when A of
      // A, B, C connects, B is at 0.
      waitingJoints_.erase(waitingJoints_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void Physics::RemoveCollider(Collider& collider) {
  Unlist(colliders_, collider);
  world_.RemoveCollider(collider.id_);
  collider.id_ = {};
  Deliver();
}

}  // namespace engine
