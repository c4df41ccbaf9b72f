/*
 * Turns a touch by the hero into an opened door when the key it carries matches the lock, and
 * keeps the lock's look in step with the palette. Construct supplies the hero and the sounds,
 * OnCreated finds the animator, OnEnabled subscribes to palette changes and OnStart gives the lock
 * its material.
 */
#include "game/level/DoorWithLock.h"

#include "engine/scene/Engine.h"
#include "game/level/Key.h"
#include "game/level/KeyMaterials.h"
#include "game/level/PlayerInteractions.h"
#include "game/player/Animations.h"
#include "game/player/PlayerMovement.h"
#include "game/services/ColorPalette.h"
#include "game/services/SoundManager.h"

namespace game {

void DoorWithLock::Construct(PlayerMovement& playerMovement, SoundManager& soundManager) {
  _playerInteractions = engine::HandleTo(playerMovement.GetComponent<PlayerInteractions>());
  _soundManager = &soundManager;
}

void DoorWithLock::Interact() {
  PlayerInteractions* playerInteractions = _playerInteractions.Get();
  if (!playerInteractions) return;
  const Key* key = playerInteractions->GetKey();
  // With no key, or one of another colour, the touch ends here, before anything is played, hidden
  // or used up.
  if (!key || key->KeyColor != _keyColor) return;
  if (_soundManager) _soundManager->PlaySound(_unlockDoor);
  if (engine::Object* lockGO = _lockGO.Get()) lockGO->SetActive(false);
  playerInteractions->RemoveKey();
  if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(Animations::Open);
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("door", {{"object", GetObject().Name()}, {"color", NameOf(_keyColor)}});
}

void DoorWithLock::CheckFields(engine::FieldCheck& check) { CheckKeyMaterials(check, "_allMaterials", _allMaterials); }

void DoorWithLock::OnCreated() { _animator = engine::HandleTo(GetComponentInChildren<engine::Animator>()); }

void DoorWithLock::OnEnabled() {
  if (ColorPalette* palette = GetEngine().GetSystem<ColorPalette>())
    WhileEnabled(palette->OnPaletteChanged.Subscribe(this, &DoorWithLock::Paint));
}

void DoorWithLock::OnStart() { Setup(); }

// The material goes on before the paint, which lies over it. The index is not tested here but
// relies on the five entries CheckFields asks for: Pink, 2, takes the third.
void DoorWithLock::Setup() {
  if (engine::MeshRenderer* renderer = _lockRenderer.Get())
    renderer->SetMaterial(0, _allMaterials[IndexOf(_keyColor)]);
  Paint();
}

void DoorWithLock::Paint() {
  if (ColorPalette* palette = GetEngine().GetSystem<ColorPalette>()) palette->PaintKeyColor(_lockRenderer.Get(), _keyColor);
}

}  // namespace game
