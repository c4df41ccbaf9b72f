#pragma once
// The physics system: one PhysicsWorld for the engine, filled by the scene's RigidBody and
// collider components. Each physics step it takes over what code moved, advances the world,
// hands the bodies' placements back to their objects and delivers contacts and triggers to
// ContactListener components (docs/physics.md).

#include <optional>
#include <vector>

#include "engine/core/DebugGeometry.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/System.h"

namespace engine {

class Collider;
class Engine;
class Joint;
class Log;
class RigidBody;

class Physics final : public System {
 public:
  explicit Physics(Engine& engine, Vec3 gravity = PhysicsWorld::kDefaultGravity);
  ~Physics() override;

  PhysicsWorld& World() { return world_; }
  const PhysicsWorld& World() const { return world_; }

  // Closest solid collider on mask, skipping the colliders of ignore.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                    const RigidBody* ignore = nullptr) const;
  // Many rays from one point at once, each with Raycast's answer (skipping no body): see
  // PhysicsWorld::CastFan.
  void CastFan(RayFan& fan, Vec3 origin, float maxDistance, LayerMask mask, std::span<FanRay> rays) const {
    world_.CastFan(fan, origin, maxDistance, mask.bits, rays);
  }
  // Every solid collider on mask touching the sphere, in the order they were made, into out.
  void OverlapSphere(Vec3 centre, float radius, LayerMask mask, std::vector<Collider*>& out) const;

  void DebugDraw(DebugGeometry& out) const { world_.DebugDraw(out); }

  void PhysicsStep(float dt) override;
  void SceneLoaded(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;

 private:
  friend class Collider;
  friend class Joint;
  friend class RigidBody;

  class Dispatch;

  void AddBody(RigidBody& body);
  void DisableBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void AddCollider(Collider& collider);
  void DisableCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RefreshCollider(Collider& collider);
  // A joint waits until both its bodies are in the world; the waiting ones are tried as they
  // come and before every step.
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  bool Connect(Joint& joint);
  void ConnectWaitingJoints();

  template <class T>
  static void List(std::vector<T*>& list, T& item);
  template <class T>
  static void Unlist(std::vector<T*>& list, T& item);
  RigidBody* BodyFor(const Collider& collider) const;
  void Place(Collider& collider, BodyId body);
  void TakeOverMovedObjects();
  void HandBackPlacements();
  void Deliver();

  Collider* ColliderOf(ColliderId id) const;
  RigidBody* BodyOf(BodyId id) const;
  std::optional<RaycastHit> InSceneTerms(const std::optional<RayHit>& hit) const;

  Log& log_;
  PhysicsWorld world_;
  std::unique_ptr<Dispatch> dispatch_;
  std::vector<RigidBody*> bodies_;   // in the world and switched on
  std::vector<Collider*> colliders_;  // likewise
  std::vector<Joint*> waitingJoints_;
  // Between a scene's unloading and the next scene's load, contacts have nobody to go to.
  bool quiet_ = false;
  mutable std::vector<ColliderId> found_;
  std::vector<Collider*> below_;
};

}  // namespace engine
