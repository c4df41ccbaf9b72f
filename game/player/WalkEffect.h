#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace game {

class PlayerDisguise;

// The dust under the hero's feet: none at rest or while hiding, more, shorter-lived, larger
// and toward the fast colour the faster the hero goes.
class WalkEffect : public engine::Component {
 public:
  static void Describe(engine::Fields<WalkEffect>& f) {
    f.Field("_rigidbody", &WalkEffect::_rigidbody)
        .Field("_maxSpeed", &WalkEffect::_maxSpeed)
        .Field("_particleSystem", &WalkEffect::_particleSystem)
        .Field("_slowColor", &WalkEffect::_slowColor)
        .Field("_fastColor", &WalkEffect::_fastColor);
  }

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnUpdate() override;

 private:
  engine::Handle<engine::RigidBody> _rigidbody;
  // The speed that counts as full speed.
  float _maxSpeed = 5.0f;
  engine::Handle<engine::ParticleSystem> _particleSystem;
  engine::Color _slowColor = engine::Color::White();
  engine::Color _fastColor = engine::Color::White();
  engine::Handle<PlayerDisguise> _playerDisguise;
};

}  // namespace game
