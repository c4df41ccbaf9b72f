#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The keys the game listens to; every other key arrives as Other.
enum class Key : std::uint8_t { Other, Left, Right, Up, Down, W, A, S, D, LeftShift, Escape, F1 };

// One thing that happened at the window, in the order it happened. Pointer positions are in
// drawable pixels from the bottom-left corner, the same space as the camera's screen points.
struct InputEvent {
  enum class Type : std::uint8_t {
    KeyDown,
    KeyUp,
    PointerDown,
    PointerMove,
    PointerUp,
    Resized,  // the drawable size changed; width and height are the new size
    FocusLost,
    Quit,
  };
  enum class Source : std::uint8_t { Mouse, Touch };

  Type type = Type::Quit;
  Key key = Key::Other;
  bool repeat = false;           // a key held down, repeating
  Source source = Source::Mouse;
  std::int64_t pointerId = 0;    // the finger for touches, the button (1 left, 2 middle, 3 right) for the mouse
  Vec2 position{0.0f};           // pixels from the bottom-left corner
  bool pressed = false;          // PointerMove only: a finger, or the mouse with its left button held
  int width = 0;                 // Resized only: the drawable size in pixels
  int height = 0;
};

}  // namespace engine
