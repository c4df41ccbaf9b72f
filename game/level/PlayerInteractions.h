#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"
#include "game/player/HeroTouches.h"

namespace game {

class Key;
class SoundManager;

// The hero's side of every touch: whatever enters the hero's trigger volume gets its nearest
// IInteractable called. It also carries the hero's key and shows the cage while the hero is
// caught.
class PlayerInteractions : public engine::Component, public engine::ContactListener {
 public:
  static void Describe(engine::Fields<PlayerInteractions>& f) {
    f.Field("_cage", &PlayerInteractions::_cage)
        .Field("_pickUpKey", &PlayerInteractions::_pickUpKey)
        .Field("_equipPoint", &PlayerInteractions::_equipPoint);
  }

  void Construct(SoundManager& soundManager);

  void EquipKey(Key& key);
  void RemoveKey();
  // The carried key, nullptr when none.
  Key* GetKey() const { return _equipedKey.Get(); }

  void OnEnabled() override;

  // Only entering counts; staying in contact does nothing more.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void ShowCage();
  void HideCage();
  void DisableColliders(engine::Object& object);

  engine::Handle<engine::Object> _cage;
  SoundManager* _soundManager = nullptr;
  std::shared_ptr<engine::AudioClip> _pickUpKey;
  engine::Handle<engine::Object> _equipPoint;
  engine::Handle<Key> _equipedKey;
  HeroTouches _touches;
};

}  // namespace game
