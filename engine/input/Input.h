#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key : std::uint8_t { Left, Right, Up, Down, W, A, S, D, LShift, Escape, F1, F11, Count };

// A key's name in input scripts ("left", "lshift"); nullopt for unknown names.
std::optional<Key> KeyFromName(std::string_view name);

// A game pad's buttons, as SDL's game controllers name them (Xbox layout: A is the bottom face
// button, Y the top one, whatever the pad prints on them).
enum class PadButton : std::uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpUp, DpDown, DpLeft, DpRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad, Count
};

// SDL's names of the pad buttons, for input scripts and designer fields.
constexpr auto EnumNames(PadButton) {
  using P = std::pair<const char*, PadButton>;
  return std::array{P{"a", PadButton::A},
                    P{"b", PadButton::B},
                    P{"x", PadButton::X},
                    P{"y", PadButton::Y},
                    P{"back", PadButton::Back},
                    P{"guide", PadButton::Guide},
                    P{"start", PadButton::Start},
                    P{"leftstick", PadButton::LeftStick},
                    P{"rightstick", PadButton::RightStick},
                    P{"leftshoulder", PadButton::LeftShoulder},
                    P{"rightshoulder", PadButton::RightShoulder},
                    P{"dpup", PadButton::DpUp},
                    P{"dpdown", PadButton::DpDown},
                    P{"dpleft", PadButton::DpLeft},
                    P{"dpright", PadButton::DpRight},
                    P{"misc1", PadButton::Misc1},
                    P{"paddle1", PadButton::Paddle1},
                    P{"paddle2", PadButton::Paddle2},
                    P{"paddle3", PadButton::Paddle3},
                    P{"paddle4", PadButton::Paddle4},
                    P{"touchpad", PadButton::Touchpad}};
}

// A pad button by its name ("a", "start", "dpup", "leftshoulder"); nullopt for unknown names.
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view NameOf(PadButton button);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;
  // Logical window pixels from the top left.
  Vec2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// What the player does this frame: keys, raw axes, touches and the pointer. The window and
// the headless input script both feed it between frames; the frame loop latches it at step 1.
class Input {
 public:
  // Feeding, between frames.
  void SetKey(Key key, bool down);
  void TouchDown(int id, Vec2 position);
  void TouchMove(int id, Vec2 position);
  void TouchUp(int id, Vec2 position);
  // The on-screen joystick's direction set by a script; nullopt gives it back to touches.
  void SetStickOverride(std::optional<Vec2> direction) { stickOverride_ = direction; }
  // The game pad: its left stick, each axis -1 to 1 with right and up positive (zero when
  // released), and its buttons. Several pads count as one. Whether one is plugged in.
  void SetPadStick(Vec2 stick) { pendingPadStick_ = stick; }
  void SetPadButton(PadButton button, bool down) { pendingPadButtons_[Index(button)] = down; }
  void SetPadConnected(bool connected) { pendingPadConnected_ = connected; }
  // A click on the UI button of the object with this name, pressed by a script.
  void QueueClick(std::string objectName) { pendingClicks_.push_back(std::move(objectName)); }
  // The window's logical size, for turning pixel positions into screen positions.
  void SetWindowSize(Vec2 size) { windowSize_ = size; }

  // Step 1 of the frame.
  void BeginFrame();

  // Reading, during the frame.
  bool GetKey(Key key) const { return keys_[Index(key)]; }
  bool GetKeyDown(Key key) const { return keys_[Index(key)] && !previousKeys_[Index(key)]; }
  bool GetKeyUp(Key key) const { return !keys_[Index(key)] && previousKeys_[Index(key)]; }
  // "Horizontal" and "Vertical": -1, 0 or 1 from the arrow keys, WASD and the pad's d-pad.
  float GetAxisRaw(std::string_view axis) const;
  float Horizontal() const;
  float Vertical() const;

  Vec2 PadStick() const { return padStick_; }
  bool GetPadButton(PadButton button) const { return padButtons_[Index(button)]; }
  bool GetPadButtonDown(PadButton button) const {
    return padButtons_[Index(button)] && !previousPadButtons_[Index(button)];
  }
  bool PadConnected() const { return padConnected_; }

  const std::vector<Touch>& Touches() const { return touches_; }
  const std::optional<Vec2>& StickOverride() const { return stickOverride_; }
  // Clicks queued by a script for this frame; the UI event system takes them.
  std::vector<std::string>& PendingClicks() { return frameClicks_; }
  Vec2 WindowSize() const { return windowSize_; }
  // A window position (from the top left) in screen pixels from the bottom left.
  Vec2 ToScreen(Vec2 windowPosition) const { return {windowPosition.x, windowSize_.y - windowPosition.y}; }

 private:
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  static std::size_t Index(PadButton b) { return static_cast<std::size_t>(b); }
  using PadButtons = std::array<bool, static_cast<std::size_t>(PadButton::Count)>;

  struct TouchEvent {
    enum class Kind : std::uint8_t { Down, Move, Up } kind;
    int id;
    Vec2 position;
  };

  std::array<bool, static_cast<std::size_t>(Key::Count)> pendingKeys_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> previousKeys_{};
  PadButtons pendingPadButtons_{};
  PadButtons padButtons_{};
  PadButtons previousPadButtons_{};
  Vec2 pendingPadStick_{0.0f};
  Vec2 padStick_{0.0f};
  bool pendingPadConnected_ = false;
  bool padConnected_ = false;
  std::vector<TouchEvent> touchEvents_;
  std::vector<Touch> touches_;
  std::optional<Vec2> stickOverride_;
  std::vector<std::string> pendingClicks_;
  std::vector<std::string> frameClicks_;
  Vec2 windowSize_{540.0f, 960.0f};
};

}  // namespace engine
