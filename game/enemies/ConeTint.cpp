#include "game/enemies/ConeTint.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kTimeAllowance = 1e-5f;  // seconds

}  // namespace

void ConeTint::Start(engine::Color shown, engine::Color to) {
  if (!painted_) {
    Snap(to);
    return;
  }
  from_ = shown;
  to_ = to;
  elapsed_ = 0.0f;
  running_ = !(shown == to);
}

void ConeTint::Snap(engine::Color to) {
  painted_ = true;
  from_ = to;
  to_ = to;
  running_ = false;
}

bool ConeTint::Advance(float dt, engine::Color& color) {
  if (!running_) return false;
  elapsed_ += std::max(dt, 0.0f);
  const float progress = std::min(elapsed_ / kDuration, 1.0f);
  const float left = 1.0f - progress;
  // A float sum of frame times falls a hair short of the time they make (ten 0.02 s frames).
  running_ = elapsed_ < kDuration - kTimeAllowance;
  color = running_ ? engine::Lerp(from_, to_, 1.0f - left * left * left) : to_;
  return true;
}

}  // namespace game
