// Colliders: their shapes, where each one lives (its body's compound, its own object in the
// world, or nowhere) and the ordered list of triggers.
#include <algorithm>
#include <variant>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_internal;

ColliderId PhysicsWorld::CreateCollider(const ColliderSettings& settings, BodyId bodyId) {
  Impl& impl = *impl_;
  Impl::BodyRecord* body = nullptr;
  // An id that is given but not found is refused; the collider does not quietly become a static
  // one.
  if (!bodyId.IsNone()) {
    body = impl.bodies.Get(bodyId);
    if (!body) return {};
  }
  if (body && std::holds_alternative<MeshShape>(settings.shape)) return {};
  const ColliderId id = impl.colliders.Add();
  const std::uint32_t slot = id.index;
  Impl::ColliderRecord& collider = impl.colliders[slot];
  // For a mesh this also fills the record's vertex and index arrays, which the shape points into.
  // They must live, unmoved, as long as the shape does.
  collider.shape.reset(Impl::MakeShape(settings.shape, collider));
  // Nothing has been linked to the body, the trigger list or the world yet, so giving back the
  // slot undoes everything.
  if (!collider.shape) {
    impl.colliders.Remove(id);
    return {};
  }
  // Later serials are larger, which gives the triggers their creation order independently of slot
  // numbers.
  collider.serial = ++impl.nextSerial;
  collider.userData = settings.userData;
  collider.trigger = settings.isTrigger;
  collider.enabled = settings.enabled;
  collider.layer = ValidLayer(settings.layer) ? settings.layer : 0;
  const Vec3 centre = Finite(settings.centre) ? settings.centre : Vec3{0.0f};
  collider.placement = ToBullet(centre, Normalised(settings.rotation));
  // Each collider gets an object, even a solid one on a body, whose object never enters the world.
  // ConfigureBody reads friction and restitution from it.
  collider.object = std::make_unique<btCollisionObject>();
  collider.object->setCollisionShape(collider.shape.get());
  collider.object->setUserIndex2(static_cast<int>(slot));
  // Values that are not finite count as 0 and negative ones are raised to 0. Restitution is also
  // capped, so 1.5 becomes 1.
  collider.object->setFriction(std::max(Finite(settings.friction) ? settings.friction : 0.0f, 0.0f));
  collider.object->setRestitution(std::clamp(Finite(settings.restitution) ? settings.restitution : 0.0f, 0.0f, 1.0f));
  if (body) {
    collider.body = bodyId.index;
    // Has to precede Refresh, since Rebuild finds the body's colliders through this list.
    body->colliders.push_back(slot);
  }
  if (collider.trigger) impl.InsertTrigger(slot);
  impl.Refresh(slot);
  return id;
}

// Unlinks the collider from everything that refers to it before the record, which owns shape and
// object, is destroyed.
void PhysicsWorld::RemoveCollider(ColliderId id) {
  Impl& impl = *impl_;
  Impl::ColliderRecord* collider = impl.colliders.Get(id);
  if (!collider) return;
  impl.tracker.EndTouchesOf(id);
  if (collider->inWorld) {
    impl.world->removeCollisionObject(collider->object.get());
    collider->inWorld = false;
  }
  if (collider->trigger) impl.EraseTrigger(id.index);
  impl.Unclassify(*collider);
  if (collider->body != kNoSlot) {
    Impl::BodyRecord& body = impl.bodies[collider->body];
    body.colliders.erase(std::remove(body.colliders.begin(), body.colliders.end(), id.index), body.colliders.end());
    // Rebuilding without this slot takes the shape out of the compound, or off the rigid body,
    // while it still exists.
    impl.Rebuild(body);
  }
  impl.colliders.Remove(id);
}

bool PhysicsWorld::Exists(ColliderId collider) const { return impl_->colliders.Contains(collider); }

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  Impl::ColliderRecord* collider = impl_->colliders.Get(id);
  if (!collider || collider->enabled == enabled) return;
  if (!enabled) impl_->tracker.EndTouchesOf(id);
  collider->enabled = enabled;
  impl_->Refresh(id.index);
}

bool PhysicsWorld::ColliderEnabled(ColliderId id) const {
  const Impl::ColliderRecord* collider = impl_->colliders.Get(id);
  return collider && collider->enabled;
}

// Ends touches under the old kind before switching. A solid collider turned trigger still has its
// child index, and Refresh uses that to take it out of the body's shape.
void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
  Impl::ColliderRecord* collider = impl_->colliders.Get(id);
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
  const Impl::ColliderRecord* collider = impl_->colliders.Get(id);
  return collider && collider->trigger;
}

// An invalid layer is ignored here, whereas CreateCollider replaces it with 0. Refresh adds the
// collider to the world anew, so the broadphase learns the layer.
void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  Impl::ColliderRecord* collider = impl_->colliders.Get(id);
  if (!collider || !ValidLayer(layer) || collider->layer == layer) return;
  collider->layer = layer;
  impl_->Refresh(id.index);
}

int PhysicsWorld::ColliderLayer(ColliderId id) const {
  const Impl::ColliderRecord* collider = impl_->colliders.Get(id);
  return collider ? collider->layer : 0;
}

void PhysicsWorld::SetColliderPlacement(ColliderId id, Vec3 centre, Quat rotation) {
  Impl& impl = *impl_;
  Impl::ColliderRecord* collider = impl.colliders.Get(id);
  if (!collider || !Finite(centre)) return;
  collider->placement = ToBullet(centre, Normalised(rotation));
  if (collider->body == kNoSlot) {
    collider->object->setWorldTransform(collider->placement);
    if (collider->inWorld) impl.world->updateSingleAabb(collider->object.get());
    // A box held in the grid has moved, so the grid is marked out of date.
    impl.gridDirty |= collider->inGrid;
    return;
  }
  Impl::BodyRecord& body = impl.bodies[collider->body];
  if (collider->trigger) {
    impl.FollowBody(body);
  } else if (collider->child >= 0 && body.compoundShape) {
    // Within a compound only this child moves, and the body's own transform stays as it is.
    body.compound->updateChildTransform(collider->child, collider->placement);
    if (body.inWorld) impl.world->updateSingleAabb(body.rigid.get());
    body.rigid->activate(true);
  } else if (collider->child >= 0) {
    // For a single collider the placement is also the body's offset, so the rigid body's transform
    // must be worked out again. With no child index, the new placement is just stored until the
    // collider is switched on.
    impl.Rebuild(body);
  }
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
  const Impl::ColliderRecord* collider = impl_->colliders.Get(id);
  return collider ? impl_->BodyIdOf(collider->body) : BodyId{};
}

std::uint64_t PhysicsWorld::ColliderUserData(ColliderId id) const {
  const Impl::ColliderRecord* collider = impl_->colliders.Get(id);
  return collider ? collider->userData : 0;
}

btCollisionShape* PhysicsWorld::Impl::MakeShape(const ColliderShape& shape, ColliderRecord& record) {
  if (const auto* box = std::get_if<BoxShape>(&shape)) {
    // Bullet wants half extents. Signs are dropped and flat sides thickened: a size of -4 gives 2,
    // and 0 gives half of kMinExtent.
    const Vec3 half = glm::max(glm::abs(box->size), Vec3{kMinExtent}) * 0.5f;
    return new btBoxShape(ToBullet(half));
  }
  if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
    return new btSphereShape(std::max(std::abs(sphere->radius), kMinExtent));
  }
  if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) {
    const float radius = std::max(std::abs(capsule->radius), kMinExtent);
    // The height includes both caps, while Bullet takes only the straight part: height 2 with
    // radius 0.5 leaves 1. Height 1 with radius 1 would be -1 and becomes 0, a sphere.
    const float straight = std::max(std::abs(capsule->height) - 2.0f * radius, 0.0f);
    if (capsule->axis == 0) return new btCapsuleShapeX(radius, straight);
    if (capsule->axis == 2) return new btCapsuleShapeZ(radius, straight);
    return new btCapsuleShape(radius, straight);
  }
  const auto& mesh = std::get<MeshShape>(shape);
  // Three indices make a triangle, so any other count is refused. A null result makes
  // CreateCollider discard the record along with arrays that are only partly filled.
  if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) return nullptr;
  for (const Vec3& v : mesh.vertices) {
    if (!Finite(v)) return nullptr;
    record.meshVertices.insert(record.meshVertices.end(), {v.x, v.y, v.z});
  }
  for (std::uint32_t index : mesh.indices) {
    if (index >= mesh.vertices.size()) return nullptr;
    record.meshIndices.push_back(static_cast<int>(index));
  }
  // Bullet keeps pointers to these arrays and does not copy them, so they must not grow from here
  // on.
  record.meshData = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(mesh.vertices.size()), record.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
  return new btBvhTriangleMeshShape(record.meshData.get(), true);
}

// Puts the collider where its state says: in its body's compound, as an own object in the
// world, or nowhere.
void PhysicsWorld::Impl::Refresh(std::uint32_t slot) {
  ColliderRecord& collider = colliders[slot];
  // Leaving the world first lets the broadphase see changed flags and layers when the object is
  // added again.
  if (collider.inWorld) {
    world->removeCollisionObject(collider.object.get());
    collider.inWorld = false;
  }
  BodyRecord* body = collider.body == kNoSlot ? nullptr : &bodies[collider.body];
  // Without contact response a trigger reports overlaps but pushes nothing.
  collider.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     (collider.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  collider.object->setUserIndex(collider.trigger ? kTriggerObject : kStaticObject);
  if (body) {
    collider.object->setWorldTransform(ObjectPose(*body) * collider.placement);
  } else {
    collider.object->setWorldTransform(collider.placement);
  }
  const bool ownObject = collider.trigger || !body;
  // Solid colliders on a body are not added here, as they take part through the rigid body's
  // shape.
  if (ownObject && collider.enabled && (!body || body->enabled)) {
    world->addCollisionObject(collider.object.get(), AsFilter(LayerBit(collider.layer)), AsFilter(kAllLayers));
    collider.inWorld = true;
  }
  // A trigger on a body lives outside the compound, unless it just left it.
  if (body && (!collider.trigger || collider.child >= 0)) Rebuild(*body);
  // Comes last because it reads inWorld, which was settled above.
  Classify(slot);
}

// Sorts a solid, enabled collider into one of two groups: static boxes in the world belong to the
// grid, and the others are counted per layer. A bit in otherLayers is set while its layer's count
// is above 0.
void PhysicsWorld::Impl::Classify(std::uint32_t slot) {
  ColliderRecord& collider = colliders[slot];
  const bool solid = !collider.trigger && collider.enabled;
  const bool box = collider.shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
  const bool inGrid = solid && collider.body == kNoSlot && collider.inWorld && box;
  // Whatever a refresh changed about a box of the grid (its layer, say), the grid follows.
  gridDirty |= inGrid || collider.inGrid;
  // Undoes the previous classification first; otherwise each refresh would count the collider once
  // more.
  Unclassify(collider);
  collider.inGrid = inGrid;
  // A body's colliders count while they are switched on, their body on or off: asking Bullet
  // once too often costs a little, missing a collider would be wrong.
  if (solid && !inGrid) {
    // Remembers the layer it was counted under, as collider.layer may change before it is
    // uncounted. On a move from layer 2 to 5, Unclassify lowers the count of 2, then 5 is raised.
    collider.otherLayer = collider.layer;
    if (othersOnLayer[static_cast<std::size_t>(collider.layer)]++ == 0) otherLayers |= LayerBit(collider.layer);
  }
}

void PhysicsWorld::Impl::Unclassify(ColliderRecord& collider) {
  gridDirty |= collider.inGrid;
  collider.inGrid = false;
  // A negative layer means not counted, so calling this twice does no harm.
  if (collider.otherLayer < 0) return;
  if (--othersOnLayer[static_cast<std::size_t>(collider.otherLayer)] == 0) otherLayers &= ~LayerBit(collider.otherLayer);
  collider.otherLayer = -1;
}

// Keeps triggers sorted by serial. One that becomes a trigger late still gets its place by age:
// serial 5 goes between 3 and 9.
void PhysicsWorld::Impl::InsertTrigger(std::uint32_t slot) {
  const auto at = std::lower_bound(triggers.begin(), triggers.end(), slot, [this](std::uint32_t a, std::uint32_t b) {
    return colliders[a].serial < colliders[b].serial;
  });
  triggers.insert(at, slot);
}

void PhysicsWorld::Impl::EraseTrigger(std::uint32_t slot) {
  triggers.erase(std::remove(triggers.begin(), triggers.end(), slot), triggers.end());
}

// The collider a contact or ray result on object refers to; index is the compound child.
std::uint32_t PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int index) const {
  const int kind = object->getUserIndex();
  const auto slot = static_cast<std::uint32_t>(object->getUserIndex2());
  if (kind == kStaticObject || kind == kTriggerObject) return slot;
  if (kind != kBodyObject) return kNoSlot;
  const BodyRecord& body = bodies[slot];
  // Here Bullet's collision shape is the collider's own, so index does not name a compound child
  // and is ignored.
  if (!body.compoundShape) return body.children.empty() ? kNoSlot : body.children.front();
  // Catches a negative index as well as one beyond the present children.
  if (index < 0 || static_cast<std::size_t>(index) >= body.children.size()) return kNoSlot;
  return body.children[static_cast<std::size_t>(index)];
}

}  // namespace engine
