#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/level/IInteractable.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

namespace game {

class SoundManager;

// A prop that breaks when walked into, a bush or a crate: every touch rustles, shows the broken
// model in place of the whole one, and throws the loose bodies around it (its own pieces among
// them) away from its centre.
class DestructableObject : public engine::Component, public IInteractable {
 public:
  static void Describe(engine::Fields<DestructableObject>& f) {
    f.Field("_brokenModel", &DestructableObject::_brokenModel)
        .Field("_currentModel", &DestructableObject::_currentModel)
        .Field("_radius", &DestructableObject::_radius)
        .Field("_inflictionMask", &DestructableObject::_inflictionMask)
        .Field("_force", &DestructableObject::_force)
        .Field("_leafsSound", &DestructableObject::_leafsSound);
  }

  void Construct(SoundManager& soundManager) { _soundManager = &soundManager; }
  void Interact() override;

  bool IsBroken() const;

  void CheckFields(engine::FieldCheck& check) override;
  // "broken": whether the broken model shows.
  void DumpState(engine::DumpWriter& out) const override;

 private:
  void SwitchModels();
  // Pushes each body within the radius once, however many of its colliders are there; returns
  // how many were pushed.
  int PushBodies();

  engine::Handle<engine::Object> _brokenModel;
  engine::Handle<engine::Object> _currentModel;
  float _radius = 2.0f;                 // metres around the prop's position
  engine::LayerMask _inflictionMask;    // the layers whose bodies are pushed
  float _force = 100.0f;                // the explosion's strength at its centre
  SoundManager* _soundManager = nullptr;
  std::shared_ptr<engine::AudioClip> _leafsSound;
  std::vector<engine::Collider*> _found;
  std::vector<engine::RigidBody*> _pushed;
};

}  // namespace game
