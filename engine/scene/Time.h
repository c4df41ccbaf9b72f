#pragma once

#include <cstdint>

namespace engine {

// The frame clock. In headless runs the frame time is fixed, so runs repeat exactly.
class Time {
 public:
  // Seconds since the previous frame; inside a physics step, the fixed step.
  float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  float FrameDeltaTime() const { return deltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  // Seconds since the engine started, summed frame by frame.
  double Elapsed() const { return elapsed_; }
  // Index of the current frame, from 0.
  std::uint64_t Frame() const { return frame_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }

 private:
  friend class Engine;
  float deltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  double elapsed_ = 0.0;
  std::uint64_t frame_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace engine
