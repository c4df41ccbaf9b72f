#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

// SDL's game controllers, read into the engine's input. Every pad is opened as it is plugged in
// (those plugged in before the start arrive the same way) and closed when it goes; a pad that
// goes lets go of whatever it held, so nothing stays pushed. Several pads act as one: a button
// is down while any pad holds it, and the stick is that of the pad whose stick moved last.
// Starts SDL's game controller subsystem and stops it again.
class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes the event when it is about a pad, and feeds the pads' state to input.
  bool Handle(const SDL_Event& event, Input& input);

 private:
  struct Pad {
    void* controller = nullptr;  // an SDL_GameController
    std::int32_t id = -1;         // its joystick instance id, which later events name
    Vec2 stick{0.0f};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> buttons{};
  };

  void Open(int deviceIndex);
  void Close(std::int32_t id);
  Pad* Find(std::int32_t id);
  void Publish(Input& input) const;

  bool started_ = false;
  std::vector<Pad> pads_;
  std::int32_t stickOf_ = -1;
};

}  // namespace engine
