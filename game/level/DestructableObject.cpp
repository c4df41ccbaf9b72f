/*
 * Breaks a prop in one call: Interact plays the sound, swaps the models, pushes nearby bodies and
 * traces how many were pushed. No separate broken flag is kept; the state is read from the broken
 * model's active switch. The two lists used for the push are members, emptied at the start of each
 * one.
 */
#include "game/level/DestructableObject.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/services/SoundManager.h"

namespace game {

void DestructableObject::Interact() {
  if (_soundManager) _soundManager->PlaySound(_leafsSound);
  // The swap comes before the push so that the broken model's pieces are already switched on when
  // the sphere looks for bodies.
  SwitchModels();
  const int pushed = PushBodies();
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("destroyed", {{"object", GetObject().Name()}, {"pushed", pushed}});
}

bool DestructableObject::IsBroken() const {
  const engine::Object* broken = _brokenModel.Get();
  return broken && broken->ActiveSelf();
}

void DestructableObject::CheckFields(engine::FieldCheck& check) {
  if (!_currentModel) check.Fail("_currentModel", "names no model for the whole prop");
  if (!_brokenModel) check.Fail("_brokenModel", "names no model for the broken prop");
  // With one object in both fields, SwitchModels would switch it off and straight on again, and
  // IsBroken would be true while the prop is whole.
  if (_currentModel && _currentModel == _brokenModel)
    check.Fail("_brokenModel", "is the whole model too: the broken one must be another object");
  // Written as a negation so that NaN, which fails every comparison, is reported too.
  if (!(_radius >= 0.0f)) check.Fail("_radius", "expected a radius of 0 metres or more");
  if (!(_force >= 0.0f)) check.Fail("_force", "expected a force of 0 or more");
}

void DestructableObject::DumpState(engine::DumpWriter& out) const { out.Bool("broken", IsBroken()); }

void DestructableObject::SwitchModels() {
  if (engine::Object* current = _currentModel.Get()) current->SetActive(false);
  if (engine::Object* broken = _brokenModel.Get()) broken->SetActive(true);
}

int DestructableObject::PushBodies() {
  const auto* physics = GetEngine().GetSystem<engine::Physics>();
  if (!physics) return 0;
  const engine::Vec3 centre = GetTransform().Position();
  _found.clear();
  _pushed.clear();
  physics->OverlapSphere(centre, _radius, _inflictionMask, _found);
  for (engine::Collider* collider : _found) {
    engine::RigidBody* body = collider->AttachedRigidbody();
    // Colliders without a body are passed over. A crate with three colliders in the sphere is
    // found three times but pushed and counted once.
    if (!body || std::find(_pushed.begin(), _pushed.end(), body) != _pushed.end()) continue;
    body->AddExplosionForce(_force, centre, _radius);
    _pushed.push_back(body);
  }
  return static_cast<int>(_pushed.size());
}

}  // namespace game
