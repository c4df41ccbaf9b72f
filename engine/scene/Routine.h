#pragma once
// Timed routines on C++20 coroutines. A routine is a member function returning Routine that
// waits with `co_await NextFrame{}`, `co_await Seconds(0.5f)` or `co_await someWaitForSeconds`.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class RoutineRunner;

class Routine {
 public:
  struct promise_type {
    enum class Wait : std::uint8_t { None, Frame, Seconds };

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }

    // Coroutine frames come from a free list of recycled blocks, so routines started during
    // play do not reach the heap once the game has warmed up.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    RoutineRunner* runner = nullptr;
    Wait wait = Wait::None;
    std::uint64_t waitFrame = 0;
    double waitStart = 0.0;
    float waitSeconds = 0.0f;
  };

  Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

 private:
  friend class RoutineRunner;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }

  std::coroutine_handle<promise_type> h_;
};

// Names one running routine so that it can be stopped. Empty once the routine has ended.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Resumes at the timed-routine step of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

// A wait of a fixed number of seconds. It holds no state of its use, so one object can serve
// any number of routines at once.
class WaitForSeconds {
 public:
  explicit constexpr WaitForSeconds(float seconds) : seconds_(seconds) {}
  float Seconds() const { return seconds_; }

  struct Awaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const noexcept { return {seconds_}; }

 private:
  float seconds_;
};

inline WaitForSeconds::Awaiter Seconds(float s) { return {s}; }

}  // namespace engine
