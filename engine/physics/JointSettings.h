#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

enum class JointType : std::uint8_t {
  Hinge,      // one turn about the axis, like a knee or an elbow
  ConeTwist,  // the axis swings within a cone and twists about itself, like a shoulder or a hip
};

// A joint keeps one point of two bodies together (or of one body and the world) and limits how
// they may turn against each other. Anchor and axes are given in the world as the bodies stand
// when the joint is made; that pose is the joint's rest pose, angle 0.
struct JointSettings {
  JointType type = JointType::Hinge;
  BodyId body;                // the joint's own body
  BodyId connectedBody;       // the other body; none holds the own body to the world
  Vec3 anchor{0.0f};          // world, metres
  Vec3 axis{1.0f, 0.0f, 0.0f};       // world: a hinge turns about it, a cone-twist twists about it
  Vec3 swingAxis{0.0f, 1.0f, 0.0f};  // world, across axis (made square to it): the first swing turns about it
  // Hinge: the turn about axis allowed, degrees from the rest pose, -180..180, lower ≤ upper.
  bool useLimits = false;
  float lowerLimit = 0.0f;
  float upperLimit = 0.0f;
  // Cone-twist, degrees 0..180: swing about swingAxis, swing about the third axis (axis ×
  // swingAxis), and twist about axis.
  float swingSpan1 = 45.0f;
  float swingSpan2 = 45.0f;
  float twistSpan = 45.0f;
  // Whether the two bodies still collide with each other; limbs that meet at a joint do not.
  bool enableCollision = false;
};

}  // namespace engine
