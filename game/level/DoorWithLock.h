#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/level/IInteractable.h"
#include "game/level/KeysColors.h"

namespace game {

class PlayerInteractions;
class PlayerMovement;
class SoundManager;

// A door with a coloured lock: the hero opens it by touching it while carrying a key of the
// lock's colour, which the lock uses up. The lock wears the material of its colour with the
// colour and pattern of the player's palette over it, as the keys do.
class DoorWithLock : public engine::Component, public IInteractable {
 public:
  static void Describe(engine::Fields<DoorWithLock>& f) {
    f.Field("_keyColor", &DoorWithLock::_keyColor)
        .Field("_lockRenderer", &DoorWithLock::_lockRenderer)
        .Field("_allMaterials", &DoorWithLock::_allMaterials)
        .Field("_lockGO", &DoorWithLock::_lockGO)
        .Field("_unlockDoor", &DoorWithLock::_unlockDoor);
  }

  void Construct(PlayerMovement& playerMovement, SoundManager& soundManager);
  void Interact() override;

  void CheckFields(engine::FieldCheck& check) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;

 private:
  void Setup();
  // The player's palette over the colour's material.
  void Paint();

  KeysColors _keyColor = KeysColors::Blue;
  engine::Handle<engine::MeshRenderer> _lockRenderer;
  engine::Handle<PlayerInteractions> _playerInteractions;
  // One per colour, in the order of KeysColors.
  std::vector<std::shared_ptr<engine::Material>> _allMaterials;
  engine::Handle<engine::Object> _lockGO;
  engine::Handle<engine::Animator> _animator;
  SoundManager* _soundManager = nullptr;
  std::shared_ptr<engine::AudioClip> _unlockDoor;
};

}  // namespace game
