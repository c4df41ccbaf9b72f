#pragma once

#include <cstdint>

namespace engine {

// The frame clock. In headless runs the frame time is fixed, so runs repeat exactly. Game time
// stops while the game is paused (Engine::SetPaused): a paused frame counts 0 seconds of it.
class Time {
 public:
  // Seconds of game time since the previous frame; inside a physics step, the fixed step.
  float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  // The frame's game time: its length, or 0 in a paused frame.
  float FrameDeltaTime() const { return deltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  // The frame's own length, paused or not, for what goes on while the game is paused: the
  // publisher's overlays, the frame time readout.
  float RealDeltaTime() const { return realDeltaTime_; }
  // Seconds of game time since the engine started, summed frame by frame; paused frames add
  // nothing.
  double Elapsed() const { return elapsed_; }
  // Index of the current frame, from 0; paused frames count too.
  std::uint64_t Frame() const { return frame_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }
  // Whether the current frame is paused: it runs input, the UI and drawing, but no game time.
  bool Paused() const { return paused_; }

 private:
  friend class Engine;
  float deltaTime_ = 0.0f;
  float realDeltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  double elapsed_ = 0.0;
  std::uint64_t frame_ = 0;
  bool inPhysicsStep_ = false;
  bool paused_ = false;
};

}  // namespace engine
