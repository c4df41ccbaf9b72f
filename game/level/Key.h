#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/level/IInteractable.h"
#include "game/level/KeysColors.h"

namespace game {

class PlayerInteractions;
class PlayerMovement;

// A coloured key lying in the level; touching it puts it in the hero's hand. Its bow wears the
// material of its colour with the colour and pattern of the player's palette over it.
class Key : public engine::Component, public IInteractable {
 public:
  static void Describe(engine::Fields<Key>& f) {
    f.Field("KeyColor", &Key::KeyColor)
        .Field("_keyMeshrenderer", &Key::_keyMeshrenderer)
        .Field("_allMaterials", &Key::_allMaterials);
  }

  void Construct(PlayerMovement& playerMovement);
  void Interact() override;

  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;
  void OnStart() override;

  KeysColors KeyColor = KeysColors::Blue;

 private:
  void Setup();
  // The player's palette over the colour's material.
  void Paint();

  engine::Handle<PlayerInteractions> _playerInteractions;
  engine::Handle<engine::MeshRenderer> _keyMeshrenderer;
  // One per colour, in the order of KeysColors.
  std::vector<std::shared_ptr<engine::Material>> _allMaterials;
};

}  // namespace game
