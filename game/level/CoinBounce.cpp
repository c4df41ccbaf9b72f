#include "game/level/CoinBounce.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"
#include "game/level/Money.h"

namespace game {

namespace {

// A body slower than this for kSettleTime has landed: a coin at the top of its throw, or just
// let go, is as slow only for a few frames.
constexpr float kLandedSpeed = 0.3f;  // metres a second
constexpr float kSettleTime = 0.15f;  // seconds

}  // namespace

void CoinBounce::CheckFields(engine::FieldCheck& check) {
  if (!_model) check.Fail("_model", "names no object for the coin's model");
  if (!(_height >= 0.0f) || !std::isfinite(_height)) check.Fail("_height", "must be 0 or more metres");
  if (!(_period > 0.0f) || !std::isfinite(_period)) check.Fail("_period", "must be above 0 seconds");
  if (!std::isfinite(_spinSpeed)) check.Fail("_spinSpeed", "must be a number of degrees a second");
}

void CoinBounce::OnCreated() {
  money_ = engine::HandleTo(GetComponent<Money>());
  body_ = engine::HandleTo(GetComponent<engine::RigidBody>());
  if (const engine::Object* model = _model.Get()) {
    restPosition_ = model->GetTransform().LocalPosition();
    restRotation_ = model->GetTransform().LocalRotation();
  }
}

// Handed out again by the pool, the coin waits to land before it hops.
void CoinBounce::OnEnabled() { Rest(); }

void CoinBounce::OnUpdate() {
  const Money* money = money_.Get();
  if (money && money->IsPulled()) {
    if (bouncing_) Rest();
    return;
  }
  const float dt = GetEngine().GetTime().DeltaTime();
  if (!bouncing_) {
    still_ = Slow() ? still_ + dt : 0.0f;
    if (!(still_ > kSettleTime)) return;
    bouncing_ = true;
    time_ = 0.0f;
  }
  engine::Object* model = _model.Get();
  if (!model) return;
  time_ += dt;
  // Arcs that meet the ground sharply, as a bounce does: a parabola each period.
  const float phase = std::fmod(time_ / _period, 1.0f);
  const float rise = _height * 4.0f * phase * (1.0f - phase);
  const float spin = std::fmod(_spinSpeed * time_, 360.0f);
  engine::Transform& transform = model->GetTransform();
  transform.SetLocalPosition(restPosition_ + engine::Vec3{0.0f, rise, 0.0f});
  transform.SetLocalRotation(engine::FromYaw(spin) * restRotation_);
}

bool CoinBounce::Slow() const {
  const engine::RigidBody* body = body_.Get();
  return !body || glm::length(body->Velocity()) < kLandedSpeed;
}

void CoinBounce::Rest() {
  bouncing_ = false;
  time_ = 0.0f;
  still_ = 0.0f;
  if (engine::Object* model = _model.Get()) {
    engine::Transform& transform = model->GetTransform();
    transform.SetLocalPosition(restPosition_);
    transform.SetLocalRotation(restRotation_);
  }
}

}  // namespace game
