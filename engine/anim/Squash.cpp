#include "engine/anim/Squash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"
#include "engine/scene/Object.h"

namespace engine {

Squash& Squash::On(Object& object) {
  if (Squash* squash = object.GetComponent<Squash>()) return *squash;
  return object.AddComponent<Squash>();
}

void Squash::CheckFields(FieldCheck& check) {
  if (!(_amount >= 0.0f && _amount < 1.0f)) check.Fail("_amount", "must be from 0 to below 1");
  if (!(_duration > 0.0f) || !std::isfinite(_duration)) check.Fail("_duration", "must be above 0 seconds");
}

void Squash::Play() {
  if (!IsEnabled()) return;
  if (playing_) {
    StopAllRoutines();
  } else {
    rest_ = GetTransform().LocalScale();
  }
  playing_ = true;
  Show(0.0f);
  StartRoutine(Run());
}

void Squash::OnDisabled() {
  if (!playing_) return;
  playing_ = false;
  GetTransform().SetLocalScale(rest_);
}

Routine Squash::Run() {
  float elapsed = 0.0f;
  while (elapsed < _duration) {
    co_await NextFrame{};
    elapsed += GetEngine().GetTime().DeltaTime();
    Show(std::min(elapsed / _duration, 1.0f));
  }
  playing_ = false;
}

// One and a half swings that die away: squashed at the start, stretched a third of the way in,
// a little squashed again at two thirds, and exactly at rest at the end.
void Squash::Show(float progress) {
  const float left = 1.0f - progress;
  const float swing = std::cos(3.0f * std::numbers::pi_v<float> * progress) * left * left;
  const float squash = _amount * swing;
  GetTransform().SetLocalScale(
      {rest_.x * (1.0f + 0.5f * squash), rest_.y * (1.0f - squash), rest_.z * (1.0f + 0.5f * squash)});
}

}  // namespace engine
