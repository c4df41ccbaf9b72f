#include "engine/scene/Routine.h"

#include <array>
#include <new>

#include "engine/scene/RoutineRunner.h"

namespace engine {

namespace {

// Recycled coroutine frames in 64-byte size classes. Frames larger than the biggest class go
// straight to the heap.
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 16;

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& FreeLists() {
  static std::array<FreeBlock*, kClasses> lists{};
  return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + kClassSize - 1) / kClassSize - 1; }

// Frame times and waits are floats, each standing for a value within half a float step of it
// (2^-24 of the value), and the engine sums frame times in double. A wait is reached once the
// time elapsed, within that rounding, can be at least the wait: 3000 frames of 0.02 s reach
// 60 s although the float 0.02 lies a little below 0.02. The allowance only accepts sums that
// float precision cannot tell from the wait, far less than any frame, so no wait ends early.
bool WaitReached(double elapsed, float seconds) {
  constexpr double kRounding = 2.0 / 16777216.0;  // the frame times' 2^-24 and the wait's own
  return elapsed >= static_cast<double>(seconds) * (1.0 - kRounding);
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  FreeBlock*& head = FreeLists()[c];
  if (head) {
    FreeBlock* block = head;
    head = block->next;
    return block;
  }
  return ::operator new((c + 1) * kClassSize);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* block = static_cast<FreeBlock*>(p);
  block->next = FreeLists()[c];
  FreeLists()[c] = block;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Frame;
  p.waitFrame = p.runner ? p.runner->Frame() : 0;
}

void WaitForSeconds::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Seconds;
  p.waitFrame = p.runner ? p.runner->Frame() : 0;
  p.waitStart = p.runner ? p.runner->Time() : 0.0;
  p.waitSeconds = seconds;
}

RoutineRunner::~RoutineRunner() {
  for (auto& e : entries_)
    if (e.h) e.h.destroy();
}

RoutineHandle RoutineRunner::Start(const Component& owner, Routine routine) {
  auto h = routine.Release();
  if (!h) return {};
  h.promise().runner = this;
  const std::uint64_t id = nextId_++;
  entries_.push_back({h, &owner, id, false, false});
  const bool alive = Run(entries_.size() - 1);
  CompactIfIdle();
  return alive ? RoutineHandle{id} : RoutineHandle{};
}

bool RoutineRunner::Run(std::size_t index) {
  auto h = entries_[index].h;
  entries_[index].running = true;
  {
    const InUse inUse(*this);
    h.resume();
  }
  // The vector may have grown while the routine ran, but nothing left it: the entry is still
  // at its index, though references to it may have moved.
  Entry& e = entries_[index];
  e.running = false;
  if (e.stopped || h.done()) {
    h.destroy();
    e.h = {};
    e.stopped = true;
    dirty_ = true;
    return false;
  }
  return true;
}

void RoutineRunner::Stop(RoutineHandle handle) {
  StopWhere([&](const Entry& e) { return e.id == handle.id; });
}

void RoutineRunner::StopAll(const Component& owner) {
  StopWhere([&](const Entry& e) { return e.owner == &owner; });
}

template <class Pred>
void RoutineRunner::StopWhere(Pred matches) {
  for (auto& e : entries_) {
    if (e.stopped || !matches(e)) continue;
    e.stopped = true;
    dirty_ = true;
    // A routine stopped from inside itself is freed once it has suspended.
    if (!e.running) {
      e.h.destroy();
      e.h = {};
    }
  }
  CompactIfIdle();
}

void RoutineRunner::ResumeDue(std::uint64_t frame, double time) {
  using Wait = Routine::promise_type::Wait;
  frame_ = frame;
  time_ = time;
  {
    const InUse inUse(*this);
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (entries_[i].stopped) continue;
      const auto& p = entries_[i].h.promise();
      if (p.waitFrame >= frame) continue;  // a wait always lasts past the frame it began in
      if (p.wait == Wait::Seconds && !WaitReached(time - p.waitStart, p.waitSeconds)) continue;
      Run(i);
    }
  }
  CompactIfIdle();
}

std::size_t RoutineRunner::Count() const {
  std::size_t n = 0;
  for (const auto& e : entries_) n += e.stopped ? 0 : 1;
  return n;
}

void RoutineRunner::CompactIfIdle() {
  if (!dirty_ || inUse_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running; });
  dirty_ = false;
}

}  // namespace engine
