#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// A timed input script for headless runs, one command a line, "#" starts a comment:
//   F key NAME down|up      F stick X Y (0 0 releases)     F touch down|move|up X Y
//   F tap X Y (down at F, up at F+1)                       F click NAME
//   F pad stick X Y         F pad button NAME down|up
// F is the frame number from 0; positions are logical window pixels from the top left. A tap
// needs a frame after it for its release, so it cannot stand on the last frame number. The pad
// commands plug in a game pad: its left stick (each axis -1 to 1, right and up positive, 0 0
// releases it) and its buttons by SDL's names (a, b, x, y, start, dpup, ...).
class InputScript {
 public:
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Throws Error naming the line of the first bad command.
  static InputScript Parse(std::string_view text, const std::string& name = "input");
  // Reads and parses a script file (also a pipe, as /dev/stdin). Throws Error when it is
  // missing, a folder, cannot be read or is larger than kMaxFileBytes, or has a bad command.
  static InputScript ReadFile(const std::string& path);
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // Feeds the commands of this frame to the input, before the frame runs.
  void Apply(std::uint64_t frame, Input& input) const;
  std::uint64_t LastFrame() const;
  bool Empty() const { return commands_.empty(); }

 private:
  struct Command {
    enum class Kind : std::uint8_t { Key, Stick, TouchDown, TouchMove, TouchUp, Click, PadStick, PadButton } kind;
    std::uint64_t frame;
    Key key = Key::Left;
    PadButton padButton = PadButton::A;
    bool down = false;
    Vec2 position{0.0f};
    std::string name;
  };

  std::vector<Command> commands_;
};

}  // namespace engine
