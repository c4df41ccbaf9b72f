#pragma once
// Turns the touching pairs found in each step into begin, stay and end events. Pairs are keyed
// by the creation serials of their colliders, so every order here is the creation order and
// does not depend on how the physics library happens to list its manifolds.

#include <cstdint>
#include <vector>

#include "engine/physics/ContactEvent.h"

namespace engine {

class ContactTracker {
 public:
  struct Side {
    ColliderId collider;
    BodyId body;
    std::uint64_t serial = 0;
  };

  // A pair begins to touch when a point's separation is negative, and keeps touching while one
  // stays this close, so that a body at rest or a trigger grazing something, whose separation
  // hovers around zero, does not flicker between begin and end.
  static constexpr float kKeepTouchingSeparation = 0.005f;

  void BeginStep();
  // One contact point between two solid colliders, its normal pointing towards a.
  void AddContactPoint(const Side& a, const Side& b, const ContactPoint& point);
  // A trigger and another collider this far apart at their closest (negative: overlapping).
  void AddTriggerOverlap(const Side& a, const Side& b, float separation);
  void FinishStep();

  // Ends every pair the collider is part of, at once.
  void EndTouchesOf(ColliderId collider);
  void Deliver(ContactSink& sink);

 private:
  struct Sample {
    ContactKind kind;
    Side a;
    Side b;
    ContactPoint point;
    bool hasPoint;
    std::uint32_t order;
  };
  struct Touch {
    ContactKind kind;
    Side a;
    Side b;
    int pointCount;
    std::array<ContactPoint, kMaxContactPoints> points;
    float closest;   // smallest separation of all its points
    bool announced;  // its begin has been delivered
  };
  struct PairEvent {
    ContactPhase phase;
    Touch touch;
  };

  void AddSample(ContactKind kind, const Side& a, const Side& b, const ContactPoint& point, bool hasPoint);
  void MergeSamples();
  void CompareWithPrevious();
  Touch* Find(std::uint64_t serialA, std::uint64_t serialB);
  static void Send(ContactSink& sink, const PairEvent& event);

  std::vector<Sample> samples_;
  std::vector<Touch> candidates_;  // this step's pairs before the keep-touching rule
  std::vector<Touch> touching_;    // sorted by (a.serial, b.serial)
  std::vector<Touch> next_;
  std::vector<PairEvent> events_;
  std::vector<std::uint32_t> begins_;
  std::vector<std::uint32_t> stays_;
  bool delivering_ = false;
};

}  // namespace engine
