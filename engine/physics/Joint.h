#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/JointSettings.h"
#include "engine/scene/Component.h"

namespace engine {

class Physics;
class PhysicsWorld;
class RigidBody;

// Holds the body on its object to another body, or to the world, at an anchor: the limbs of a
// ragdoll, a swinging sign. The joint is made once both bodies are in the physics world, as
// they stand then; that pose is its rest pose. It acts while it is enabled and goes when either
// body goes.
class Joint : public Component {
 public:
  // The other body, or nullptr when the joint holds its body to the world (or the other body
  // is gone, and the joint with it).
  RigidBody* ConnectedBody() const { return _connectedBody.Get(); }
  // Takes effect when the joint is next made (switched on).
  void SetConnectedBody(RigidBody* body);
  // Whether the joint is in the physics world now, holding its bodies.
  bool IsHolding() const;
  // The world it is in, while IsHolding.
  const PhysicsWorld* World() const;
  JointId Id() const { return id_; }

  void CheckFields(FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 protected:
  template <class T>
  static void DescribeJoint(Fields<T>& f) {
    f.template Field<Handle<RigidBody>>("_connectedBody", &T::_connectedBody)
        .template Field<Vec3>("_anchor", &T::_anchor)
        .template Field<Vec3>("_axis", &T::_axis)
        .template Field<bool>("_enableCollision", &T::_enableCollision);
  }

  // The settings of this kind of joint, its swing axis in the object's frame; Physics fills in
  // the bodies and puts anchor and axes in the world.
  virtual JointSettings KindSettings() const = 0;

  Handle<RigidBody> _connectedBody;
  Vec3 _anchor{0.0f};               // in the object's frame, metres
  Vec3 _axis{1.0f, 0.0f, 0.0f};     // in the object's frame, not zero
  bool _enableCollision = false;    // whether the two bodies still collide with each other

 private:
  friend class Physics;

  Physics* physics_ = nullptr;
  JointId id_;
  // A joint made to hold two bodies never falls back to holding one to the world.
  bool holdsTwoBodies_ = false;
};

// Turns about one axis, like a knee or an elbow, optionally within limits.
class HingeJoint final : public Joint {
 public:
  static void Describe(Fields<HingeJoint>& f);
  void CheckFields(FieldCheck& check) override;
  // The turn about the axis from the rest pose, degrees; 0 while the joint is not holding.
  float Angle() const;

 protected:
  JointSettings KindSettings() const override;

 private:
  bool _useLimits = false;
  float _lowerLimit = -90.0f;  // degrees, -180..180
  float _upperLimit = 90.0f;   // degrees, _lowerLimit..180
};

// Lets the axis swing within a cone and twist about itself, like a shoulder or a hip.
class ConeTwistJoint final : public Joint {
 public:
  static void Describe(Fields<ConeTwistJoint>& f);
  void CheckFields(FieldCheck& check) override;

 protected:
  JointSettings KindSettings() const override;

 private:
  Vec3 _swingAxis{0.0f, 1.0f, 0.0f};  // in the object's frame, across _axis
  float _swingSpan1 = 45.0f;          // degrees 0..180, about _swingAxis
  float _swingSpan2 = 45.0f;          // degrees 0..180, about _axis × _swingAxis
  float _twistSpan = 45.0f;           // degrees 0..180, about _axis
};

}  // namespace engine
