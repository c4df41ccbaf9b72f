/*
 * Gathers input between frames and makes it current in one step. Setters change pending state or
 * queue touches; BeginFrame then moves current keys and buttons to previous, pending to current,
 * and replays the touches in order. Queries made during a frame therefore see the same state
 * throughout, and comparing current with previous shows what changed. BeginFrame must run once per
 * frame, as a second call would make previous equal to current and end the short-lived touch
 * phases early.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

// Names must match exactly, in lower case; an unknown one gives nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, Key> kNames[] = {
      {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},         {"down", Key::Down},
      {"w", Key::W},       {"a", Key::A},         {"s", Key::S},           {"d", Key::D},
      {"lshift", Key::LShift}, {"escape", Key::Escape}, {"f1", Key::F1}, {"f11", Key::F11},
  };
  for (const auto& [n, k] : kNames)
    if (n == name) return k;
  return std::nullopt;
}


std::optional<PadButton> PadButtonFromName(std::string_view name) {
  for (const auto& [n, b] : EnumNames(PadButton{}))
    if (n == name) return b;
  return std::nullopt;
}

std::string_view NameOf(PadButton button) {
  for (const auto& [n, b] : EnumNames(button))
    if (b == button) return n;
  // A value without a listed name, such as a count, gives an empty view.
  return {};
}

// The last call before BeginFrame wins, so a key pressed and released between two frames is not
// seen as down.
void Input::SetKey(Key key, bool down) { pendingKeys_[Index(key)] = down; }

// Touches are queued rather than overwritten, so several events for one finger keep their order.
void Input::TouchDown(int id, Vec2 position) { touchEvents_.push_back({TouchEvent::Kind::Down, id, position}); }
void Input::TouchMove(int id, Vec2 position) { touchEvents_.push_back({TouchEvent::Kind::Move, id, position}); }
void Input::TouchUp(int id, Vec2 position) { touchEvents_.push_back({TouchEvent::Kind::Up, id, position}); }

void Input::BeginFrame() {
  // Copied before keys_ is replaced; the other way round, no change would show between the two.
  previousKeys_ = keys_;
  keys_ = pendingKeys_;
  previousPadButtons_ = padButtons_;
  padButtons_ = pendingPadButtons_;
  padStick_ = pendingPadStick_;
  padConnected_ = pendingPadConnected_;

  // Touches that ended last frame are gone; the rest are stationary until an event says more.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  // Done before the replay, so that the events below can override it.
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
  for (const auto& e : touchEvents_) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
    switch (e.kind) {
      case TouchEvent::Kind::Down:
        if (it == touches_.end()) {
          touches_.push_back({e.id, e.position, TouchPhase::Began});
        } else {
          // A second Down for a finger already listed moves it instead of adding a duplicate id.
          it->position = e.position;
        }
        break;
      case TouchEvent::Kind::Move:
        if (it != touches_.end()) {
          it->position = e.position;
          // A touch that lands and moves within one frame still reports Began, so its start is not
          // missed.
          if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
        break;
      case TouchEvent::Kind::Up:
        if (it != touches_.end()) {
          it->position = e.position;
          it->phase = TouchPhase::Ended;
        }
        break;
    }
  }
  touchEvents_.clear();
  // The swap reuses both buffers; pendingClicks_ then holds last frame's clicks, which the clear
  // drops.
  frameClicks_.swap(pendingClicks_);
  pendingClicks_.clear();
}

float Input::Horizontal() const {
  const bool left = GetKey(Key::Left) || GetKey(Key::A) || GetPadButton(PadButton::DpLeft);
  const bool right = GetKey(Key::Right) || GetKey(Key::D) || GetPadButton(PadButton::DpRight);
  // Opposite directions cancel to 0, and two sources for the same side still give 1, not 2.
  return static_cast<float>(right) - static_cast<float>(left);
}

float Input::Vertical() const {
  const bool up = GetKey(Key::Up) || GetKey(Key::W) || GetPadButton(PadButton::DpUp);
  const bool down = GetKey(Key::Down) || GetKey(Key::S) || GetPadButton(PadButton::DpDown);
  return static_cast<float>(up) - static_cast<float>(down);
}

float Input::GetAxisRaw(std::string_view axis) const {
  if (axis == "Horizontal") return Horizontal();
  if (axis == "Vertical") return Vertical();
  return 0.0f;
}

}  // namespace engine
