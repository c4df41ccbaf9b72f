#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"

namespace game {

class Money;

// A coin on the ground hops and turns, so that it reads as something to pick up: once it has
// landed (its body all but still for a moment), its model bounces in arcs _height metres high, one every
// _period seconds, and spins about the vertical at _spinSpeed degrees a second, above the
// shadow that stays on the floor. Each coin starts as it lands, so a guard's coins hop out of
// step. While the coin flies to the hero its model rests where the template placed it.
class CoinBounce : public engine::Component {
 public:
  static void Describe(engine::Fields<CoinBounce>& f) {
    f.Field("_model", &CoinBounce::_model)
        .Field("_height", &CoinBounce::_height)
        .Field("_period", &CoinBounce::_period)
        .Field("_spinSpeed", &CoinBounce::_spinSpeed);
  }

  // Whether the model is hopping now (landed and not pulled).
  bool IsBouncing() const { return bouncing_; }

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnUpdate() override;

 private:
  bool Slow() const;
  void Rest();

  engine::Handle<engine::Object> _model;
  float _height = 0.2f;
  float _period = 0.7f;       // seconds a hop
  float _spinSpeed = 180.0f;  // degrees a second

  engine::Handle<Money> money_;
  engine::Handle<engine::RigidBody> body_;
  engine::Vec3 restPosition_{0.0f};
  engine::Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float time_ = 0.0f;   // seconds hopping
  float still_ = 0.0f;  // seconds the body has been all but still
  bool bouncing_ = false;
};

}  // namespace game
