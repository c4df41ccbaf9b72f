#pragma once
// The rigid-body world: bodies, colliders on layers, a fixed-step simulation, contact and
// trigger events collected per step and handed out afterwards, ray and overlap queries.
// A none id is ignored: setters do nothing, getters return defaults. Using the id of a
// removed record is the caller's fault: debug and sanitizer builds stop there
// (engine/core/SlotPool.h), optimised builds treat it as none. Exists asks safely.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/DebugGeometry.h"
#include "engine/core/Math.h"
#include "engine/physics/BodySettings.h"
#include "engine/physics/ColliderSettings.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/JointSettings.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/RayFan.h"
#include "engine/physics/RayHit.h"

namespace engine {

class PhysicsWorld {
 public:
  static constexpr float kFixedStep = 0.02f;  // seconds
  static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  explicit PhysicsWorld(Vec3 gravity = kDefaultGravity);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);

  // Which layers meet in the simulation and in contact and trigger events (all do at first).
  // Queries are filtered by their own mask only.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Bodies. A body without colliders still moves; its colliders follow it.
  BodyId CreateBody(const BodySettings& settings);
  // Its colliders stay where they are, as static colliders.
  void RemoveBody(BodyId body);
  bool Exists(BodyId body) const;
  // A disabled body and all its colliders leave the simulation, ending their contacts.
  void SetBodyEnabled(BodyId body, bool enabled);
  bool BodyEnabled(BodyId body) const;
  BodyType GetBodyType(BodyId body) const;
  void SetBodyType(BodyId body, BodyType type);
  float Mass(BodyId body) const;
  void SetMass(BodyId body, float mass);
  bool UsesGravity(BodyId body) const;
  void SetUseGravity(BodyId body, bool useGravity);
  RotationLocks GetRotationLocks(BodyId body) const;
  void SetRotationLocks(BodyId body, RotationLocks locks);
  std::uint64_t BodyUserData(BodyId body) const;

  Vec3 BodyPosition(BodyId body) const;
  Quat BodyRotation(BodyId body) const;
  // Teleports now, without sweeping through what lies between.
  void SetBodyPose(BodyId body, Vec3 position, Quat rotation);
  void SetBodyRotation(BodyId body, Quat rotation);
  // Takes effect at the next step; a kinematic body then moves there with the velocity that
  // takes, so it pushes what it meets.
  void MoveBodyPosition(BodyId body, Vec3 position);
  void MoveBodyRotation(BodyId body, Quat rotation);

  Vec3 LinearVelocity(BodyId body) const;
  void SetLinearVelocity(BodyId body, Vec3 velocity);
  Vec3 AngularVelocity(BodyId body) const;  // radians per second
  void SetAngularVelocity(BodyId body, Vec3 velocity);
  // Dynamic bodies only.
  void AddForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
  // Pushes away from centre with force × (1 − distance / radius), measured to the body's centre
  // of mass; nothing beyond radius; a radius of 0 or less gives the full force at any distance.
  void AddExplosionForce(BodyId body, float force, Vec3 centre, float radius,
                         ForceMode mode = ForceMode::Force);
  bool IsAwake(BodyId body) const;
  void WakeUp(BodyId body);

  // Colliders, static when body is none. A mesh collider must be static: with a body it is
  // refused (none is returned), as is a mesh with bad indices or no triangles.
  ColliderId CreateCollider(const ColliderSettings& settings, BodyId body = {});
  void RemoveCollider(ColliderId collider);
  bool Exists(ColliderId collider) const;
  void SetColliderEnabled(ColliderId collider, bool enabled);
  bool ColliderEnabled(ColliderId collider) const;
  void SetColliderTrigger(ColliderId collider, bool isTrigger);
  bool IsTrigger(ColliderId collider) const;
  void SetColliderLayer(ColliderId collider, int layer);
  int ColliderLayer(ColliderId collider) const;
  // Relative to the collider's body, or in the world for a static collider.
  void SetColliderPlacement(ColliderId collider, Vec3 centre, Quat rotation);
  BodyId ColliderBody(ColliderId collider) const;
  std::uint64_t ColliderUserData(ColliderId collider) const;

  // Joints. A joint acts while both its bodies are in the simulation, and goes with either of
  // them. None is returned for a body that does not exist, or a connected body that is the own.
  JointId CreateJoint(const JointSettings& settings);
  void RemoveJoint(JointId joint);
  bool Exists(JointId joint) const;
  void SetJointEnabled(JointId joint, bool enabled);
  bool JointEnabled(JointId joint) const;
  // A hinge's turn about its axis from the rest pose, degrees -180..180; 0 for other joints.
  float HingeAngle(JointId joint) const;
  // Where the joint's anchor is on each of its bodies now, world; the two meet while the joint
  // holds.
  Vec3 JointAnchor(JointId joint) const;
  Vec3 ConnectedAnchor(JointId joint) const;

  // One simulation step of dt seconds (one internal step, whatever dt is), then the contact and
  // trigger changes of that step are queued for DeliverEvents.
  void Step(float dt = kFixedStep);
  // Hands out the queued events: per step all ends, then all begins, then all stays, each in
  // the order of the colliders' creation; the two sides of a pair one after the other. A
  // collider switched off or removed while touching queues its ends at once. Callbacks may
  // create, remove and switch off anything; a begin or stay whose pair stopped touching
  // meanwhile is dropped.
  void DeliverEvents(ContactSink& sink);

  // Closest solid collider on mask along the ray, skipping the colliders of ignore.
  std::optional<RayHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                std::uint32_t mask = kAllLayers, BodyId ignore = {}) const;
  // Many rays from one point at once, as a guard's view fan is cast: each ray answers as
  // RayCast(origin, its direction, maxDistance, mask) would, whether it met anything, how far
  // and where. The static boxes the rays may meet are gathered into fan once, for this cast
  // and the next ones from the same point.
  void CastFan(RayFan& fan, Vec3 origin, float maxDistance, std::uint32_t mask, std::span<FanRay> rays) const;
  // Every solid collider on mask touching the sphere, in creation order, into out.
  void OverlapSphere(Vec3 centre, float radius, std::uint32_t mask, std::vector<ColliderId>& out) const;

  // Appends an outline of every collider in the simulation.
  void DebugDraw(DebugGeometry& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
