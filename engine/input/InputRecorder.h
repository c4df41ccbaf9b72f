#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// Writes a run's input as an input script (see InputScript): what the window and any script
// fed the input before each frame (keys, the game pad, the joystick's scripted direction,
// touches, clicks) and each frame's time, so that the script plays the same run again, headless or not.
// Numbers are written as the shortest text that reads back as the same float.
class InputRecorder {
 public:
  explicit InputRecorder(std::ostream& out);

  // Just before frame `frame` begins, which will take dt seconds; windowForeground: whether the
  // player is with the window (the game pauses while not).
  void Frame(std::uint64_t frame, const Input& input, float dt, bool windowForeground = true);
  // After the run's last frame: the run was `frames` frames long.
  void Finish(std::uint64_t frames);
  // Whether the window was ever another size than a headless run's, where touches could land
  // elsewhere in a replay.
  bool WindowResized() const { return windowResized_; }

 private:
  void WritePad(std::uint64_t frame, const Input& input);
  void WriteTouch(std::uint64_t frame, const Input::TouchEvent& e);
  bool FingerDown(int finger) const;

  std::ostream& out_;
  std::array<bool, Input::kKeyCount> keys_{};
  Input::PadButtons padButtons_{};
  Vec2 padStick_{0.0f};
  bool padConnected_ = false;
  std::optional<Vec2> stick_;
  std::optional<float> dt_;
  bool windowForeground_ = true;
  Vec2 windowSize_;
  bool windowResized_ = false;
  std::vector<int> fingersDown_;
};

}  // namespace engine
