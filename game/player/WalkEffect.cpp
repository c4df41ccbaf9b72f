/*
 * Each frame turns the body's speed, as a share of _maxSpeed, into the lifetime, rate, colour and
 * size of the dust. A missing body or a hiding disguise counts as standing still.
 */
#include "game/player/WalkEffect.h"

#include <algorithm>

#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/PlayerDisguise.h"

namespace game {

void WalkEffect::CheckFields(engine::FieldCheck& check) {
  if (!_rigidbody) check.Fail("_rigidbody", "names no RigidBody whose speed raises the dust");
  if (!(_maxSpeed > 0.0f)) check.Fail("_maxSpeed", "must be above 0: the dust grows with the speed over it");
  if (!_particleSystem) check.Fail("_particleSystem", "names no ParticleSystem for the dust");
}

void WalkEffect::OnCreated() { _playerDisguise = engine::HandleTo(GetComponentInParent<PlayerDisguise>(true)); }

void WalkEffect::OnUpdate() {
  engine::ParticleSystem* particles = _particleSystem.Get();
  if (!particles) return;
  const engine::RigidBody* body = _rigidbody.Get();
  const PlayerDisguise* disguise = _playerDisguise.Get();
  const bool hiding = disguise && disguise->IsHiding();
  const float r = hiding || !body ? 0.0f : glm::length(body->Velocity()) / _maxSpeed;
  const float b = std::clamp(r, 0.0f, 1.0f);
  // Squared, so colour and size lag behind the rate at low speed: at 2.5 of 5, b is 0.5 and the
  // rate 2.5, but t is 0.25 and the size 1.625.
  const float t = std::min(r * r, 1.0f);
  particles->SetStartLifetime(1.0f - 0.6f * b);
  particles->SetEmissionRate(5.0f * b);
  particles->SetStartColor(engine::Lerp(_slowColor, _fastColor, t));
  particles->SetStartSize(1.0f + 2.5f * t);
}

}  // namespace game
