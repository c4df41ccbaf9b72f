#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "game/level/IInteractable.h"
#include "game/services/pooling/PooledComponent.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class SoundManager;
class UIManager;

// A coin on the ground, thrown out by a killed guard or placed by a designer. Once the hero comes
// within its pulling radius it flies to the hero; the hero's touch collects it: its amount goes
// to the money in memory (the level's end saves it), a "+amount" pops up where it was, the coin
// sound plays and the coin goes. It pays once, however many of its colliders the hero touches.
// Pooled: switched off, it goes back to the level's pool and, handed out again, starts over.
class Money : public pooling::PooledComponent<Money>, public IInteractable {
 public:
  static void Describe(engine::Fields<Money>& f) {
    f.Field("_amount", &Money::_amount)
        .Field("_pullingRadius", &Money::_pullingRadius)
        .Field("_targetMask", &Money::_targetMask)
        .Field("_lerpMultiplier", &Money::_lerpMultiplier)
        .Field("_rigidbody", &Money::_rigidbody)
        .Field("_collectSound", &Money::_collectSound);
  }

  void Construct(SoundManager& soundManager, UIManager& uIManager);

  // The hero's touch: collects the coin, once.
  void Interact() override;
  // Throws the coin (a guard's drop).
  void SetVelocity(engine::Vec3 velocity);
  // Flying to the hero.
  bool IsPulled() const { return _pulled; }

  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;
  // "pulled" (flying to the hero) and "collected".
  void DumpState(engine::DumpWriter& out) const override;

 private:
  // Each frame until the hero is near; then the pull, and no more checks until handed out again.
  engine::Routine CheckForPlayer();
  void PullToPlayer(engine::Transform& target);
  engine::Routine Pull(engine::Handle<engine::Object> target);

  int _amount = 1;
  float _pullingRadius = 3.0f;
  engine::LayerMask _targetMask;
  float _lerpMultiplier = 1.0f;
  engine::Handle<engine::RigidBody> _rigidbody;
  std::shared_ptr<engine::AudioClip> _collectSound;
  SoundManager* _soundManager = nullptr;
  UIManager* _uiManager = nullptr;

  engine::RoutineHandle _pullRoutine;
  bool _pulled = false;
  bool _collected = false;
  // Kept between frames so that looking for the hero allocates nothing.
  std::vector<engine::Collider*> _near;
};

}  // namespace game
