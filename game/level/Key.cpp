/*
 * A touch hands this key to the hero's PlayerInteractions, while the rest keeps the key's look
 * current: OnStart sets the material and paints it, and a palette change while enabled paints it
 * again.
 */
#include "game/level/Key.h"

#include "engine/scene/Engine.h"
#include "game/level/KeyMaterials.h"
#include "game/level/PlayerInteractions.h"
#include "game/player/PlayerMovement.h"
#include "game/services/ColorPalette.h"

namespace game {

void Key::Construct(PlayerMovement& playerMovement) {
  _playerInteractions = engine::HandleTo(playerMovement.GetComponent<PlayerInteractions>());
}

void Key::Interact() {
  if (PlayerInteractions* playerInteractions = _playerInteractions.Get()) playerInteractions->EquipKey(*this);
}

void Key::CheckFields(engine::FieldCheck& check) { CheckKeyMaterials(check, "_allMaterials", _allMaterials); }

void Key::OnEnabled() {
  if (ColorPalette* palette = GetEngine().GetSystem<ColorPalette>())
    WhileEnabled(palette->OnPaletteChanged.Subscribe(this, &Key::Paint));
}

void Key::OnStart() { Setup(); }

// SetMaterial comes before Paint, which works over it. The table is indexed unchecked, so it needs
// the full set CheckFields demands.
void Key::Setup() {
  if (engine::MeshRenderer* renderer = _keyMeshrenderer.Get())
    renderer->SetMaterial(0, _allMaterials[IndexOf(KeyColor)]);
  Paint();
}

void Key::Paint() {
  if (ColorPalette* palette = GetEngine().GetSystem<ColorPalette>()) palette->PaintKeyColor(_keyMeshrenderer.Get(), KeyColor);
}

}  // namespace game
