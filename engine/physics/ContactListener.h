#pragma once
// How contacts reach game components: a component that also derives from ContactListener
// hears the contacts and triggers of the colliders on its object, and of every collider
// that moves with the RigidBody on its object. See docs/physics.md.

#include <span>

#include "engine/physics/ContactEvent.h"

namespace engine {

class Collider;
class RigidBody;

// A contact between two solid colliders, as one side sees it.
struct Collision {
  Collider& collider;            // the other collider
  RigidBody* rigidbody;          // the body the other collider moves with, or none
  std::span<const ContactPoint> contacts;  // normals point from the other collider towards us; none on exit
};

class ContactListener {
 public:
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 protected:
  ~ContactListener() = default;
};

}  // namespace engine
