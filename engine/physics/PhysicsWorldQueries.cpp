// Queries: the closest solid collider along a ray, every solid collider touching a sphere.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_internal;

namespace {

// RayCast and CastFan cut longer rays to this. An infinite maxDistance passes their checks, and
// without the cut a zero component of the direction times infinity would make the ray's end NaN.
constexpr float kMaxRayLength = 1e5f;

}  // namespace

std::optional<RayHit> PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                            BodyId ignore) const {
  return impl_->RayCast(origin, direction, maxDistance, mask, ignore);
}

// Casts many rays from one origin against the boxes kept in fan, so one search of the grid serves
// them all. A ray that meets nothing keeps its old distance and point: read them only when met is
// true.
void PhysicsWorld::CastFan(RayFan& fan, Vec3 origin, float maxDistance, std::uint32_t mask,
                           std::span<FanRay> rays) const {
  Impl& impl = *impl_;
  // Comes before the early returns, so that a refused call leaves no hits from the last one.
  for (FanRay& ray : rays) ray.met = false;
  if (!Finite(origin) || std::isnan(maxDistance) || maxDistance <= 0.0f) return;
  // Must come before Version() is read below: a rebuild raises it, and the fan's boxes are indices
  // into the grid's list as it was when they were gathered.
  if (impl.gridDirty) impl.RebuildGrid();
  // Bullet has its say when the mask holds anything else: each ray then goes the usual way.
  if ((mask & impl.otherLayers) != 0) {
    for (FanRay& ray : rays) {
      if (const std::optional<RayHit> hit = impl.RayCast(origin, ray.direction, maxDistance, mask, {})) {
        ray.met = true;
        ray.distance = hit->distance;
        ray.point = hit->point;
      }
    }
    return;
  }
  const float length = std::min(maxDistance, kMaxRayLength);
  // The list serves any length up to the one it was gathered for: gathered at 20, it is used again
  // for 15 but not for 25. A new RayFan has reach_ -1, so its first cast gathers.
  if (fan.origin_ != origin || fan.mask_ != mask || fan.version_ != impl.grid.Version() || length > fan.reach_) {
    fan.origin_ = origin;
    fan.mask_ = mask;
    fan.version_ = impl.grid.Version();
    fan.reach_ = length;
    impl.grid.Gather(origin, length, mask, fan.boxes_);
  }
  for (FanRay& ray : rays) {
    if (!Finite(ray.direction)) continue;
    const Vec3 unit = NormalizedOrZero(ray.direction);
    if (unit == Vec3{0.0f}) continue;
    if (const std::optional<StaticBoxGrid::Hit> box = impl.grid.CastAmong(fan.boxes_, origin, unit, length, mask)) {
      ray.met = true;
      ray.distance = box->distance;
      ray.point = origin + unit * box->distance;
    }
  }
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, std::uint32_t mask, std::vector<ColliderId>& out) const {
  impl_->OverlapSphere(centre, radius, mask, out);
}

// The nearest hit on a solid collider of mask, past the colliders of one body.
class PhysicsWorld::Impl::ClosestHit final : public btCollisionWorld::RayResultCallback {
 public:
  ClosestHit(const Impl& impl, std::uint32_t mask, std::uint32_t ignoreBody)
      : impl_(impl), mask_(mask), ignoreBody_(ignoreBody) {
    m_collisionFilterMask = AsFilter(mask);
    m_collisionFilterGroup = AsFilter(kAllLayers);
  }

  // A coarse test on the whole object. A body's object can carry several colliders, so
  // addSingleResult checks the layer again for the one the ray met.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if ((FromFilter(proxy->m_collisionFilterGroup) & mask_) == 0) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int kind = object->getUserIndex();
    if (kind == kTriggerObject || kind == kQueryObject) return false;
    // The grid has answered for static boxes already.
    if (kind == kStaticObject && impl_.colliders[static_cast<std::uint32_t>(object->getUserIndex2())].inGrid) return false;
    return !(kind == kBodyObject && static_cast<std::uint32_t>(object->getUserIndex2()) == ignoreBody_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const std::uint32_t slot = impl_.Resolve(result.m_collisionObject, child);
    // A refused hit returns the fraction as it stands, so the ray is not shortened and colliders
    // behind can still be met.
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

std::optional<RayHit> PhysicsWorld::Impl::RayCast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                                  BodyId ignore) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0.0f) return std::nullopt;
  const Vec3 unit = NormalizedOrZero(direction);
  if (unit == Vec3{0.0f}) return std::nullopt;
  const float length = std::min(maxDistance, kMaxRayLength);
  if (gridDirty) RebuildGrid();
  std::optional<RayHit> out;
  if (const std::optional<StaticBoxGrid::Hit> box = grid.Cast(origin, unit, length, mask)) {
    out = RayHit{origin + unit * box->distance, box->normal, box->distance, ColliderIdOf(box->id), BodyId{}};
  }
  if ((mask & otherLayers) == 0) return out;

  // Only something nearer than the grid's box can change the answer.
  const float reach = out ? out->distance : length;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * reach);
  // When ignore finds no body, kNoSlot takes its place, so a body that now has the same index is
  // still hit.
  const std::uint32_t ignoreSlot = bodies.Get(ignore) ? ignore.index : kNoSlot;
  ClosestHit hit(*this, mask, ignoreSlot);
  world->rayTest(from, to, hit);
  if (hit.hitSlot == kNoSlot) return out;
  // Bullet's fraction is of the shortened ray, so it scales by reach: with length 100 and a grid
  // box at 20, a fraction of 0.25 is 5, not 25.
  const float distance = hit.m_closestHitFraction * reach;
  // At equal distance the grid's box stays.
  if (out && !(distance < out->distance)) return out;
  out = RayHit{origin + unit * distance, NormalizedOrZero(FromBullet(hit.normal)), distance, ColliderIdOf(hit.hitSlot),
               BodyIdOf(colliders[hit.hitSlot].body)};
  return out;
}

void PhysicsWorld::Impl::RebuildGrid() {
  gridBoxes.clear();
  colliders.ForEach([this](const ColliderRecord& collider) {
    if (!collider.inGrid) return;
    // The cast relies on inGrid being set for box shapes alone.
    const btBoxShape& shape = static_cast<const btBoxShape&>(*collider.shape);
    StaticBoxGrid::Box box;
    box.centre = FromBullet(collider.placement.getOrigin());
    box.rotation = FromBullet(collider.placement.getRotation());
    // A Bullet box stores its half extents less the margin; this call adds it back for the full
    // size.
    box.half = FromBullet(shape.getHalfExtentsWithMargin());
    box.layerBit = LayerBit(collider.layer);
    // The collider's slot, which RayCast turns back into a ColliderId. The serial below settles
    // ties: at equal distance the lower one wins.
    box.id = static_cast<std::uint32_t>(collider.object->getUserIndex2());
    box.order = collider.serial;
    gridBoxes.push_back(box);
  });
  grid.Rebuild(gridBoxes);
  gridDirty = false;
}

// Works in two steps: the broadphase collects objects by their bounds, then Separation tests each
// collider. The query sphere, query object and lists belong to the impl and are reused, so two
// calls must not overlap.
void PhysicsWorld::Impl::OverlapSphere(Vec3 centre, float radius, std::uint32_t mask, std::vector<ColliderId>& out) {
  out.clear();
  // The list is empty by now, so bad input gives no colliders. Written as !(radius >= 0) to catch
  // NaN as well as negatives.
  if (!Finite(centre) || !(radius >= 0.0f) || !Finite(radius)) return;
  // Set before getAabb, which reads it. A smaller radius, zero included, is raised to kMinExtent.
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
      // The broadphase took the body as a whole. Each child is tested at its own placement, so one
      // body can add several colliders or none; touching, a separation of 0, counts.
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
  // Candidates come in the broadphase's order; sorting by serial makes the result independent of
  // it.
  std::sort(found.begin(), found.end(),
            [this](std::uint32_t a, std::uint32_t b) { return colliders[a].serial < colliders[b].serial; });
  for (std::uint32_t slot : found) out.push_back(ColliderIdOf(slot));
}

}  // namespace engine
