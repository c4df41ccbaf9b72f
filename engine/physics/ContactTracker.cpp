/*
 * Reduces a step's raw contact samples to one touch per collider pair and compares those with the
 * pairs touching before. A step runs BeginStep, then the Add calls, then FinishStep, which queues
 * events; Deliver sends them later, each to both sides. The touching list stays sorted by serial
 * pair, which both the comparison and the lookup during delivery rely on. A touch also remembers
 * whether its begin was delivered, so listeners get no stay or end without one.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>

namespace engine {

namespace {

bool KeyLess(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1) {
  return std::tie(a0, b0) < std::tie(a1, b1);
}

}  // namespace

void ContactTracker::BeginStep() { samples_.clear(); }

void ContactTracker::AddContactPoint(const Side& a, const Side& b, const ContactPoint& point) {
  AddSample(ContactKind::Collision, a, b, point, true);
}

void ContactTracker::AddTriggerOverlap(const Side& a, const Side& b, float separation) {
  ContactPoint closest;
  closest.separation = separation;
  AddSample(ContactKind::Trigger, a, b, closest, false);
}

void ContactTracker::AddSample(ContactKind kind, const Side& a, const Side& b, const ContactPoint& point,
                               bool hasPoint) {
  Sample sample{kind, a, b, point, hasPoint, static_cast<std::uint32_t>(samples_.size())};
  // The lower serial becomes a, so (7, 3) and (3, 7) are the same pair. The normal points towards
  // a, so it flips with the swap.
  if (b.serial < a.serial) {
    std::swap(sample.a, sample.b);
    sample.point.normal = -sample.point.normal;
  }
  samples_.push_back(sample);
}

void ContactTracker::FinishStep() {
  MergeSamples();
  CompareWithPrevious();
}

void ContactTracker::MergeSamples() {
  std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
    // std::sort is not stable; the order of arrival as last key keeps a pair's points in the order
    // they were added.
    return std::tie(x.a.serial, x.b.serial, x.order) < std::tie(y.a.serial, y.b.serial, y.order);
  });
  candidates_.clear();
  for (const Sample& sample : samples_) {
    if (candidates_.empty() || candidates_.back().a.serial != sample.a.serial ||
        candidates_.back().b.serial != sample.b.serial) {
      candidates_.push_back({sample.kind, sample.a, sample.b, 0, {}, sample.point.separation, false});
    }
    Touch& touch = candidates_.back();
    // Taken over every sample, including points beyond the few that are stored.
    touch.closest = std::min(touch.closest, sample.point.separation);
    if (sample.hasPoint && touch.pointCount < kMaxContactPoints) {
      touch.points[static_cast<std::size_t>(touch.pointCount++)] = sample.point;
    }
  }
}

void ContactTracker::CompareWithPrevious() {
  next_.clear();
  begins_.clear();
  stays_.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  const auto endPrevious = [this](const Touch& touch) {
    if (touch.announced) events_.push_back({ContactPhase::End, touch});
  };
  // Walks two sorted lists side by side. With (1,2) and (1,4) touching before and (1,2) and (2,3)
  // found now, (1,2) is kept if still close enough, (1,4) ends, and (2,3) begins if it overlaps.
  while (i < touching_.size() || j < candidates_.size()) {
    if (j == candidates_.size() ||
        (i < touching_.size() && KeyLess(touching_[i].a.serial, touching_[i].b.serial, candidates_[j].a.serial,
                                          candidates_[j].b.serial))) {
      endPrevious(touching_[i++]);
      continue;
    }
    const Touch& current = candidates_[j++];
    if (i == touching_.size() ||
        KeyLess(current.a.serial, current.b.serial, touching_[i].a.serial, touching_[i].b.serial)) {
      // A separation of 0.003 is not enough to begin a touch, but it would keep an existing one.
      if (current.closest < 0.0f) {
        begins_.push_back(static_cast<std::uint32_t>(next_.size()));
        next_.push_back(current);
      }
      continue;
    }
    const Touch& previous = touching_[i++];
    if (current.closest >= kKeepTouchingSeparation) {
      endPrevious(previous);
      continue;
    }
    Touch kept = current;
    kept.announced = previous.announced;
    // A pair whose begin is still waiting in the queue gets no stay yet.
    if (kept.announced) stays_.push_back(static_cast<std::uint32_t>(next_.size()));
    next_.push_back(kept);
  }
  // Ends were queued during the walk, so a step's events run ends, begins, stays, each group in
  // serial order.
  for (std::uint32_t index : begins_) events_.push_back({ContactPhase::Begin, next_[index]});
  for (std::uint32_t index : stays_) events_.push_back({ContactPhase::Stay, next_[index]});
  touching_.swap(next_);
}

void ContactTracker::EndTouchesOf(ColliderId collider) {
  const auto involves = [collider](const Touch& touch) { return touch.a.collider == collider || touch.b.collider == collider; };
  for (const Touch& touch : touching_) {
    if (involves(touch) && touch.announced) events_.push_back({ContactPhase::End, touch});
  }
  // remove_if keeps the remaining pairs in order, as the binary search in Find needs.
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(), involves), touching_.end());
}

ContactTracker::Touch* ContactTracker::Find(std::uint64_t serialA, std::uint64_t serialB) {
  const auto it = std::lower_bound(touching_.begin(), touching_.end(), std::make_pair(serialA, serialB),
                                   [](const Touch& touch, const std::pair<std::uint64_t, std::uint64_t>& key) {
                                     return KeyLess(touch.a.serial, touch.b.serial, key.first, key.second);
                                   });
  if (it == touching_.end() || it->a.serial != serialA || it->b.serial != serialB) return nullptr;
  return &*it;
}

void ContactTracker::Deliver(ContactSink& sink) {
  // A callback that delivers again is answered by this loop, which also reaches what it queues.
  if (delivering_) return;
  delivering_ = true;
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const PairEvent event = events_[i];  // callbacks may queue more and move the storage
    if (event.phase != ContactPhase::End) {
      Touch* touch = Find(event.touch.a.serial, event.touch.b.serial);
      // The pair has ended since this was queued, perhaps through an earlier callback, so its
      // begin or stay is dropped.
      if (!touch) continue;
      if (event.phase == ContactPhase::Begin) {
        // A pair that parts and meets again before any delivery has two begins queued; the first
        // marks the touch and the second is skipped.
        if (touch->announced) continue;
        // Marked before sending: if the callback ends this touch, EndTouchesOf then sees it as
        // announced and queues the matching end.
        touch->announced = true;
      }
    }
    Send(sink, event);
  }
  events_.clear();
  delivering_ = false;
}

void ContactTracker::Send(ContactSink& sink, const PairEvent& event) {
  const Touch& touch = event.touch;
  ContactEvent out;
  out.kind = touch.kind;
  out.phase = event.phase;
  out.pointCount = (event.phase == ContactPhase::End) ? 0 : touch.pointCount;
  std::copy_n(touch.points.begin(), out.pointCount, out.points.begin());
  out.self = touch.a.collider;
  out.selfBody = touch.a.body;
  out.other = touch.b.collider;
  out.otherBody = touch.b.body;
  sink.OnContact(out);

  // The side with the lower serial has been told; for the other, normals must point the opposite
  // way.
  for (int p = 0; p < out.pointCount; ++p) out.points[static_cast<std::size_t>(p)].normal = -out.points[static_cast<std::size_t>(p)].normal;
  std::swap(out.self, out.other);
  std::swap(out.selfBody, out.otherBody);
  sink.OnContact(out);
}

}  // namespace engine
