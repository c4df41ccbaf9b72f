/*
 * Turns the hero's trigger contacts into Interact calls: a collider that _touches accepts leads to
 * the interactable on it or above it. A key given to EquipKey is moved to the hero's equip point
 * with its colliders off, and stays within reach through a handle until RemoveKey destroys it. The
 * cage follows the game-over and revive events, which are heard only while the component is
 * enabled.
 */
#include "game/level/PlayerInteractions.h"

#include <vector>

#include "engine/anim/Squash.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "game/flow/GameManager.h"
#include "game/level/IInteractable.h"
#include "game/level/Key.h"
#include "game/services/SoundManager.h"

namespace game {

void PlayerInteractions::Construct(SoundManager& soundManager) { _soundManager = &soundManager; }

void PlayerInteractions::OnEnabled() {
  WhileEnabled(GameManager::OnGameOver.Subscribe(this, &PlayerInteractions::ShowCage));
  WhileEnabled(GameManager::OnRevived.Subscribe(this, &PlayerInteractions::HideCage));
}

void PlayerInteractions::OnTriggerEnter(engine::Collider& other) {
  if (!_touches.Enter(other)) return;
  if (IInteractable* interactable = other.GetComponentInParent<IInteractable>()) interactable->Interact();
}

void PlayerInteractions::OnTriggerExit(engine::Collider& other) { _touches.Exit(other); }

void PlayerInteractions::EquipKey(Key& key) {
  if (_soundManager) _soundManager->PlaySound(_pickUpKey);
  engine::Transform& keyTransform = key.GetTransform();
  if (engine::Object* equipPoint = _equipPoint.Get()) keyTransform.SetParent(&equipPoint->GetTransform(), true);
  // Local values count from the parent, so these come after SetParent: a zero offset then puts the
  // key on the equip point itself.
  keyTransform.SetLocalScale(engine::Vec3{1.0f});
  keyTransform.SetLocalPosition(engine::Vec3{0.0f});
  _equipedKey = engine::HandleTo(&key);
  // A carried key would otherwise move with the hero's body and touch things for the hero.
  DisableColliders(key.GetObject());
  engine::Squash::On(key.GetObject()).Play();
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("key", {{"object", key.GetObject().Name()}, {"color", std::string(NameOf(key.KeyColor))}});
}

void PlayerInteractions::DisableColliders(engine::Object& object) {
  std::vector<engine::Collider*> colliders;
  object.GetComponentsInChildren(colliders, true);
  for (engine::Collider* collider : colliders) collider->SetEnabled(false);
}

void PlayerInteractions::RemoveKey() {
  if (Key* key = _equipedKey.Get()) key->GetObject().Destroy();
  // Clearing the handle makes GetKey return nullptr right after this call, whenever the destroyed
  // object really goes.
  _equipedKey = {};
}

void PlayerInteractions::ShowCage() {
  if (engine::Object* cage = _cage.Get()) cage->SetActive(true);
}

void PlayerInteractions::HideCage() {
  if (engine::Object* cage = _cage.Get()) cage->SetActive(false);
}

}  // namespace game
