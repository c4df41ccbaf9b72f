#include "game/level/Money.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/flow/PlayerResources.h"
#include "game/services/SoundManager.h"
#include "game/ui/UIManager.h"

namespace game {

void Money::Construct(SoundManager& soundManager, UIManager& uIManager) {
  _soundManager = &soundManager;
  _uiManager = &uIManager;
}

void Money::CheckFields(engine::FieldCheck& check) {
  if (_amount < 0) check.Fail("_amount", "must be 0 or more");
  if (!(_pullingRadius >= 0.0f) || !std::isfinite(_pullingRadius)) check.Fail("_pullingRadius", "must be 0 or more");
  if (!(_lerpMultiplier > 0.0f) || !std::isfinite(_lerpMultiplier))
    check.Fail("_lerpMultiplier", "must be more than 0 a second");
  if (!_rigidbody) check.Fail("_rigidbody", "names no RigidBody");
  if (!_collectSound) check.Fail("_collectSound", "names no sound clip");
}

// Handed out again, the coin starts over: on the ground, looking for the hero. Switched off, its
// routines end with it and PooledComponent gives it back.
void Money::OnEnabled() {
  _pulled = false;
  _collected = false;
  _near.reserve(4);
  StartRoutine(CheckForPlayer());
}

void Money::SetVelocity(engine::Vec3 velocity) {
  if (engine::RigidBody* body = _rigidbody.Get()) body->SetVelocity(velocity);
}

// The first look is in the frame after the coin is handed out: the pool hands it out where it
// lay last, and whoever drops it places it first.
engine::Routine Money::CheckForPlayer() {
  const engine::Physics* physics = GetEngine().GetSystem<engine::Physics>();
  if (!physics) co_return;
  do {
    co_await engine::NextFrame{};
    _near.clear();
    physics->OverlapSphere(GetTransform().Position(), _pullingRadius, _targetMask, _near);
  } while (_near.empty());
  PullToPlayer(_near.front()->GetTransform());
}

void Money::PullToPlayer(engine::Transform& target) {
  if (engine::RigidBody* body = _rigidbody.Get()) body->SetKinematic(false);
  if (_pulled) StopAllRoutines();
  _pulled = true;
  _pullRoutine = StartRoutine(Pull(engine::HandleTo(&target.GetObject())));
}

// The goal is a unit above the hero's feet, in its body and its trigger. Each frame the coin
// covers the share i of what is left, and i grows: the flight speeds up as it closes in.
engine::Routine Money::Pull(engine::Handle<engine::Object> target) {
  engine::Transform& transform = GetTransform();
  float i = 0.0f;
  do {
    const engine::Object* hero = target.Get();
    if (!hero) co_return;
    const engine::Vec3 goal = hero->GetTransform().Position() + engine::Vec3{0.0f, 1.0f, 0.0f};
    const engine::Vec3 position = transform.Position();
    transform.SetPosition(position + (goal - position) * std::clamp(i, 0.0f, 1.0f));
    co_await engine::NextFrame{};
    i += GetEngine().GetTime().DeltaTime() * _lerpMultiplier;
  } while (i < 1.0f);
}

void Money::Interact() {
  // Each collider of the coin the hero meets calls this, in the same physics step.
  if (_collected || !GetObject().ActiveInHierarchy()) return;
  _collected = true;
  engine::Engine& engine = GetEngine();
  if (const engine::Camera* camera = engine::Camera::Main(engine); camera && _uiManager)
    _uiManager->CreateMoneyCounterIcon(camera->WorldToScreenPoint(GetTransform().Position()), _amount);
  if (_soundManager) _soundManager->PlaySound(_collectSound);
  PlayerResources::AddMoney(engine, _amount);
  GetObject().SetActive(false);
}

void Money::DumpState(engine::DumpWriter& out) const { out.Bool("pulled", _pulled).Bool("collected", _collected); }

}  // namespace game
