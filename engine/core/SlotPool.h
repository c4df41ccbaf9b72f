#pragma once
// Records kept in reusable slots, named by ids that know when they are stale: the bodies and
// colliders of the physics world, the agents of a crowd.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/SlotId.h"

namespace engine {

// Debug and sanitizer builds stop at the use of a stale id, where the fault is; optimised
// builds treat it as none, which every caller copes with.
#if defined(SNEAK_SANITIZE) || !defined(NDEBUG)
inline constexpr bool kCheckStaleIds = true;
#else
inline constexpr bool kCheckStaleIds = false;
#endif

[[noreturn]] inline void FailStaleId(const char* kind, std::uint32_t index, std::uint32_t generation) {
  std::fprintf(stderr, "stale %s id (slot %u, generation %u): its record was removed\n", kind, index, generation);
  std::abort();
}

// Kind names the records in the message about a stale id ("body", "collider", "agent").
template <class Id, class Record>
class SlotPool {
 public:
  explicit SlotPool(const char* kind) : kind_(kind) {}

  // A default record, in a freed slot when there is one.
  Id Add() {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.live = true;
    return {index, slot.generation};
  }

  // Destroys the record (its members in reverse order, so parts go before what they use) and
  // leaves a default one in the free slot. None is ignored.
  void Remove(Id id) {
    if (!Get(id)) return;
    Slot& slot = slots_[id.index];
    std::destroy_at(&slot.record);
    std::construct_at(&slot.record);
    slot.live = false;
    ++slot.generation;
    free_.push_back(id.index);
  }

  void Clear() {
    for (std::uint32_t index = 0; index < slots_.size(); ++index) {
      if (slots_[index].live) Remove(IdAt(index));
    }
  }

  // Whether id names a live record; never a fault, so this is how to ask about an id that may
  // have gone stale.
  bool Contains(Id id) const { return id.index < slots_.size() && Matches(slots_[id.index], id); }

  // The record of id, or nullptr for none. A stale id is a fault (see kCheckStaleIds).
  Record* Get(Id id) { return const_cast<Record*>(std::as_const(*this).Get(id)); }
  const Record* Get(Id id) const {
    if (id.IsNone()) return nullptr;
    if (Contains(id)) return &slots_[id.index].record;
    if constexpr (kCheckStaleIds) FailStaleId(kind_, id.index, id.generation);
    return nullptr;
  }

  // By slot index, for records that refer to each other by slot.
  Record& operator[](std::uint32_t index) { return slots_[index].record; }
  const Record& operator[](std::uint32_t index) const { return slots_[index].record; }
  Id IdAt(std::uint32_t index) const { return {index, slots_[index].generation}; }
  bool LiveAt(std::uint32_t index) const { return slots_[index].live; }

  // f(record) for every live record, in slot order.
  template <class F>
  void ForEach(F&& f) {
    for (Slot& slot : slots_) {
      if (slot.live) f(slot.record);
    }
  }
  template <class F>
  void ForEach(F&& f) const {
    for (const Slot& slot : slots_) {
      if (slot.live) f(slot.record);
    }
  }

 private:
  struct Slot {
    Record record;
    std::uint32_t generation = 0;
    bool live = false;
  };

  static bool Matches(const Slot& slot, Id id) { return slot.live && slot.generation == id.generation; }

  const char* kind_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine
