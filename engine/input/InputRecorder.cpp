#include "engine/input/InputRecorder.h"

#include <algorithm>
#include <charconv>
#include <ostream>

#include "engine/input/InputScript.h"

namespace engine {

namespace {

// The shortest text that reads back as the same float, so that a replay meets the very
// positions and frame times of the run.
struct Exact {
  float value;
};

std::ostream& operator<<(std::ostream& out, Exact x) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, x.value);
  return out.write(text, result.ptr - text);
}

}  // namespace

InputRecorder::InputRecorder(std::ostream& out) : out_(out), windowSize_(Input{}.WindowSize()) {
  out_ << "# Recorded by sneak --record: the input of a run, frame by frame, with each frame's time.\n";
}

void InputRecorder::Frame(std::uint64_t frame, const Input& input, float dt, bool windowForeground) {
  if (!dt_ || *dt_ != dt) {
    out_ << frame << " dt " << Exact{dt} << '\n';
    dt_ = dt;
  }
  if (windowForeground != windowForeground_) {
    out_ << frame << (windowForeground ? " window back\n" : " window away\n");
    windowForeground_ = windowForeground;
  }
  if (input.WindowSize() != windowSize_) {
    windowSize_ = input.WindowSize();
    windowResized_ = true;
    out_ << "# the window is " << Exact{windowSize_.x} << " x " << Exact{windowSize_.y} << " from frame " << frame
         << "; a replay without a window plays at 540 x 960\n";
  }
  const auto& keys = input.FedKeys();
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (keys[k] == keys_[k]) continue;
    out_ << frame << " key " << KeyName(static_cast<Key>(k)) << (keys[k] ? " down\n" : " up\n");
    keys_[k] = keys[k];
  }
  WritePad(frame, input);
  if (input.StickOverride() != stick_) {
    const Vec2 stick = input.StickOverride().value_or(Vec2{0.0f});
    out_ << frame << " stick " << Exact{stick.x} << ' ' << Exact{stick.y} << '\n';
    stick_ = input.StickOverride();
  }
  for (const Input::TouchEvent& e : input.FedTouches()) WriteTouch(frame, e);
  for (const std::string& click : input.FedClicks()) out_ << frame << " click " << click << '\n';
}

void InputRecorder::WritePad(std::uint64_t frame, const Input& input) {
  // A stick or button command plugs the pad in as it plays; whether the pad is plugged in is
  // said after them whenever the replay would have it otherwise.
  bool replayConnected = padConnected_;
  if (input.FedPadStick() != padStick_) {
    padStick_ = input.FedPadStick();
    out_ << frame << " pad stick " << Exact{padStick_.x} << ' ' << Exact{padStick_.y} << '\n';
    replayConnected = true;
  }
  const auto& buttons = input.FedPadButtons();
  for (std::size_t b = 0; b < buttons.size(); ++b) {
    if (buttons[b] == padButtons_[b]) continue;
    out_ << frame << " pad button " << NameOf(static_cast<PadButton>(b)) << (buttons[b] ? " down\n" : " up\n");
    padButtons_[b] = buttons[b];
    replayConnected = true;
  }
  padConnected_ = input.FedPadConnected();
  if (padConnected_ != replayConnected) out_ << frame << (padConnected_ ? " pad connected\n" : " pad disconnected\n");
}

void InputRecorder::WriteTouch(std::uint64_t frame, const Input::TouchEvent& e) {
  using Kind = Input::TouchEvent::Kind;
  // The input ignores moves and releases of a finger that is not down; so does the record.
  const bool down = FingerDown(e.id);
  if (e.kind != Kind::Down && !down) return;
  if (e.kind == Kind::Down && !down) fingersDown_.push_back(e.id);
  if (e.kind == Kind::Up) std::erase(fingersDown_, e.id);
  const char* what = e.kind == Kind::Down ? " touch down " : e.kind == Kind::Move ? " touch move " : " touch up ";
  out_ << frame << what << Exact{e.position.x} << ' ' << Exact{e.position.y};
  if (e.id != InputScript::kScriptFinger) out_ << ' ' << e.id;
  out_ << '\n';
}

bool InputRecorder::FingerDown(int finger) const {
  return std::find(fingersDown_.begin(), fingersDown_.end(), finger) != fingersDown_.end();
}

void InputRecorder::Finish(std::uint64_t frames) { out_ << frames << " end\n"; }

}  // namespace engine
