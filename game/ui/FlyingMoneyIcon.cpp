#include "game/ui/FlyingMoneyIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "game/ui/UIManager.h"

namespace game {

void FlyingMoneyIcon::Construct(UIManager& uIManager, SoundManager&) { _uiManager = &uIManager; }

void FlyingMoneyIcon::CheckFields(engine::FieldCheck& check) {
  if (!(_multiplier > 0.0f) || !std::isfinite(_multiplier)) check.Fail("_multiplier", "must be more than 0 a second");
}

// An icon handed out again starts a flight of its own, whatever the last one left.
void FlyingMoneyIcon::LaunchTo(engine::Vec3 target) {
  StopAllRoutines();
  StartRoutine(Launch(target));
}

// Each frame the icon covers the share t of its remaining way, so it slows down near the target.
engine::Routine FlyingMoneyIcon::Launch(engine::Vec3 target) {
  engine::Transform& transform = GetTransform();
  float t = 0.0f;
  do {
    const engine::Vec3 position = transform.Position();
    transform.SetPosition(position + (target - position) * std::clamp(t, 0.0f, 1.0f));
    co_await engine::NextFrame{};
    t += GetEngine().GetTime().DeltaTime() * _multiplier;
  } while (t < 1.0f);
  StartRoutine(PullToCounter());
}

// Every icon draws its own speed, so the icons of one burst reach the counter one after another.
engine::Routine FlyingMoneyIcon::PullToCounter() {
  engine::Transform& transform = GetTransform();
  const float speed = GetEngine().GetRandom().Range(0.1f, 1.0f);
  float t = 0.0f;
  do {
    if (const engine::UIRect* end = _uiManager ? _uiManager->GetEndPoint() : nullptr) {
      const engine::Vec3 position = transform.Position();
      transform.SetPosition(position + (end->GetTransform().Position() - position) * std::clamp(t, 0.0f, 1.0f));
    }
    co_await engine::NextFrame{};
    t += GetEngine().GetTime().DeltaTime() * speed;
  } while (t < 1.0f);
}

}  // namespace game
