#pragma once

#include <cstdint>

#include "engine/physics/BodySettings.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/scene/Component.h"

namespace engine {

class Physics;

// Makes its object a body in the physics world: the colliders on it and below it move with
// it, and after each physics step its object takes the body's placement. Moving the object
// by its transform teleports the body. While it is not in the world (switched off, or no
// Physics system) the setters only record the values for later.
class RigidBody final : public Component {
 public:
  static void Describe(Fields<RigidBody>& f);
  void CheckFields(FieldCheck& check) override;
  // "velocity", the linear velocity now.
  void DumpState(DumpWriter& out) const override;

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 velocity);

  bool IsKinematic() const { return _isKinematic; }
  void SetKinematic(bool kinematic);
  float Mass() const { return _mass; }
  void SetMass(float mass);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool useGravity);
  RotationLocks FreezeRotation() const { return {_freezeRotationX, _freezeRotationY, _freezeRotationZ}; }
  void SetFreezeRotation(RotationLocks locks);

  Vec3 Position() const;
  Quat Rotation() const;
  // Now, with the object.
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  // At the next physics step; a kinematic body moves there pushing what it meets.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // Away from centre, force × (1 − distance / radius); nothing beyond radius.
  void AddExplosionForce(float force, Vec3 centre, float radius, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  BodyId Id() const { return id_; }

 private:
  friend class Physics;

  Physics* Owner() const;
  BodySettings Settings() const;

  float _mass = 1.0f;
  bool _isKinematic = false;
  bool _useGravity = true;
  bool _freezeRotationX = false;
  bool _freezeRotationY = false;
  bool _freezeRotationZ = false;
  float _drag = 0.0f;          // fraction of velocity lost per second, 0..1
  float _angularDrag = 0.05f;  // fraction of angular velocity lost per second, 0..1

  Physics* physics_ = nullptr;  // set once it joins a world
  BodyId id_;
  std::uint32_t syncedVersion_ = 0;
  int listIndex_ = -1;
};

}  // namespace engine
