/*
 * Hides the hero while it is inside the trigger and blends the object's materials to the hero's
 * colour, then back once it leaves. Enter and stay lead to Hide, exit to Leave; each stops the
 * running routines before starting its own, so only one fade at a time writes the blend.
 */
#include "game/player/ChangeMaterialObjects.h"

#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/scene/Engine.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerDisguise.h"
#include "game/player/PlayerMovement.h"

namespace game {

// The handle holds the PlayerAnimations found on or under the hero, which shows and hides the
// steps, not the PlayerMovement itself.
void ChangeMaterialObjects::Construct(PlayerMovement& playerMovement) {
  // Nothing is active yet while the scene injects, so the look-up includes inactive objects.
  _playerMovement = engine::HandleTo(playerMovement.GetComponentInChildren<PlayerAnimations>(true));
}

void ChangeMaterialObjects::OnTriggerEnter(engine::Collider& other) {
  if (PlayerDisguise* disguise = other.GetComponent<PlayerDisguise>()) Hide(*disguise);
}

// Entering hides the hero even behind a colour wall; staying picks the hero up again only when
// something else showed it.
void ChangeMaterialObjects::OnTriggerStay(engine::Collider& other) {
  PlayerDisguise* disguise = other.GetComponent<PlayerDisguise>();
  if (disguise && !disguise->IsHiding()) Hide(*disguise);
}

void ChangeMaterialObjects::OnTriggerExit(engine::Collider& other) {
  if (PlayerDisguise* disguise = other.GetComponent<PlayerDisguise>()) Leave(*disguise);
}

void ChangeMaterialObjects::Hide(PlayerDisguise& disguise) {
  if (PlayerAnimations* animations = _playerMovement.Get()) animations->HidePlayerSteps();
  disguise.HideMesh();
  StopAllRoutines();
  StartRoutine(SwitchColor(disguise.GetMainColor()));
}

void ChangeMaterialObjects::Leave(PlayerDisguise& disguise) {
  if (PlayerAnimations* animations = _playerMovement.Get()) animations->ShowPlayerSteps();
  disguise.ShowMesh();
  StopAllRoutines();
  StartRoutine(ResetColor());
}

engine::Routine ChangeMaterialObjects::SwitchColor(engine::Color color) {
  _colorToChange = color;
  // The colour is in place before the blend rises, so the fade does not show the colour of an
  // earlier visit.
  for (const auto& renderer : _meshRenderers)
    if (renderer)
      for (engine::Material& material : renderer->Materials()) material.SetColor(engine::Material::kColorB, color);
  float b = 0.2f;
  SetBlend(b);
  co_await engine::NextFrame{};
  for (;;) {
    b += GetEngine().GetTime().DeltaTime() * _colorChangeSpeed;
    // The last step is cut to exactly 1: at speed 3 with frames of 0.1 seconds the blend runs 0.2,
    // 0.5, 0.8, and the next sum of 1.1 is written as 1.
    if (!(b < 1.0f)) {
      SetBlend(1.0f);
      co_return;
    }
    SetBlend(b);
    co_await engine::NextFrame{};
  }
}

engine::Routine ChangeMaterialObjects::ResetColor() {
  // The way back starts from 0.8 whatever blend the stopped fade had reached.
  float b = 0.8f;
  SetBlend(b);
  co_await engine::NextFrame{};
  for (;;) {
    b -= GetEngine().GetTime().DeltaTime() * _colorChangeSpeed;
    // Steps of 0.3 give 0.8, 0.5, 0.2 and then -0.1, which is written as 0, so the object ends
    // fully in its own look.
    if (!(b > 0.0f)) {
      SetBlend(0.0f);
      co_return;
    }
    SetBlend(b);
    co_await engine::NextFrame{};
  }
}

void ChangeMaterialObjects::SetBlend(float blend) {
  for (const auto& renderer : _meshRenderers)
    if (renderer)
      for (engine::Material& material : renderer->Materials()) material.SetFloat(engine::Material::kBlend, blend);
}

}  // namespace game
