#include "game/level/Key.h"

#include "game/level/KeyMaterials.h"
#include "game/level/PlayerInteractions.h"
#include "game/player/PlayerMovement.h"

namespace game {

void Key::Construct(PlayerMovement& playerMovement) {
  _playerInteractions = engine::HandleTo(playerMovement.GetComponent<PlayerInteractions>());
}

void Key::Interact() {
  if (PlayerInteractions* playerInteractions = _playerInteractions.Get()) playerInteractions->EquipKey(*this);
}

void Key::CheckFields(engine::FieldCheck& check) { CheckKeyMaterials(check, "_allMaterials", _allMaterials); }

void Key::OnStart() { Setup(); }

void Key::Setup() {
  if (engine::MeshRenderer* renderer = _keyMeshrenderer.Get())
    renderer->SetMaterial(0, _allMaterials[IndexOf(KeyColor)]);
}

}  // namespace game
