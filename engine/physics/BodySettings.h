#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class BodyType : std::uint8_t {
  Dynamic,    // moved by the simulation: gravity, forces, contacts
  Kinematic,  // moved only by code; pushes dynamic bodies, is never pushed
};

// How AddForce reads its vector.
enum class ForceMode : std::uint8_t {
  Force,           // newtons, applied over the next step
  Acceleration,    // metres per second squared over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Rotation about a world axis that the simulation may not change.
struct RotationLocks {
  bool x = false;
  bool y = false;
  bool z = false;
  friend bool operator==(const RotationLocks&, const RotationLocks&) = default;
};

struct BodySettings {
  BodyType type = BodyType::Dynamic;
  float mass = 1.0f;            // kilograms, > 0; smaller values are raised to a minimum
  Vec3 position{0.0f};          // world, metres; also the centre of mass
  Quat rotation{1, 0, 0, 0};    // world
  bool useGravity = true;
  RotationLocks rotationLocks;
  float linearDamping = 0.0f;   // fraction of velocity lost per second, 0..1
  float angularDamping = 0.05f; // fraction of angular velocity lost per second, 0..1
  bool neverSleep = false;      // for bodies whose velocity code sets every step
  std::uint64_t userData = 0;   // returned by PhysicsWorld::BodyUserData, never read by the world
};

}  // namespace engine
