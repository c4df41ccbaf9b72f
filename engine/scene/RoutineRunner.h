#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class Component;

// Owns every running routine and resumes those whose wait is over, once per frame.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  // Runs the routine at once up to its first wait; returns an empty handle if it ended there.
  RoutineHandle Start(const Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);

  // Resumes every routine whose wait is over on this frame.
  void ResumeDue(std::uint64_t frame, double time);

  std::uint64_t Frame() const { return frame_; }
  double Time() const { return time_; }
  void SetClock(std::uint64_t frame, double time) {
    frame_ = frame;
    time_ = time;
  }
  std::size_t Count() const;

 private:
  struct Entry {
    std::coroutine_handle<Routine::promise_type> h;
    const Component* owner;
    std::uint64_t id;
    bool running;
    bool stopped;
  };

  // While a routine runs or the list is walked, every entry keeps its index: a stopped entry
  // is only marked, and the list is compacted once nothing is in use, whatever a routine's
  // run stops or starts on the way.
  struct InUse {
    explicit InUse(RoutineRunner& r) : runner(r) { ++runner.inUse_; }
    ~InUse() { --runner.inUse_; }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    RoutineRunner& runner;
  };

  bool Run(std::size_t index);
  template <class Pred>
  void StopWhere(Pred matches);
  void CompactIfIdle();

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  std::uint64_t frame_ = 0;
  double time_ = 0.0;
  int inUse_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
