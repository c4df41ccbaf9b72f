#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

struct ContactPoint {
  Vec3 point{0.0f};   // world
  Vec3 normal{0.0f};  // unit, from the other collider towards the receiving one
  float separation = 0.0f;  // negative while penetrating, metres
};

enum class ContactKind : std::uint8_t { Collision, Trigger };
enum class ContactPhase : std::uint8_t { Begin, Stay, End };

inline constexpr int kMaxContactPoints = 4;

// One notification for one receiving collider ("self") about one other collider. Both sides of
// a pair get their own event; normals are flipped for each.
struct ContactEvent {
  ContactKind kind = ContactKind::Collision;
  ContactPhase phase = ContactPhase::Begin;
  ColliderId self;
  ColliderId other;
  BodyId selfBody;   // none for a static collider
  BodyId otherBody;
  int pointCount = 0;  // collisions that begin or stay carry points; ends and triggers none
  std::array<ContactPoint, kMaxContactPoints> points{};

  std::span<const ContactPoint> Points() const { return {points.data(), static_cast<std::size_t>(pointCount)}; }
};

// Receives the events of a step from PhysicsWorld::DeliverEvents.
class ContactSink {
 public:
  virtual void OnContact(const ContactEvent& event) = 0;

 protected:
  ~ContactSink() = default;
};

}  // namespace engine
