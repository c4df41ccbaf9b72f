/*
 * Closes part of the gap between rig and hero on each late update.
 */
#include "game/player/CameraMovement.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace game {

void CameraMovement::OnLateUpdate() {
  const PlayerMovement* playerMovement = _playerMovement.Get();
  if (!playerMovement) return;
  // The share of the gap closed this frame: speed 5 and 0.02 seconds give 0.1. The upper limit
  // keeps a long frame from carrying the rig past the hero.
  const float t = std::clamp(_lerpSpeed * GetEngine().GetTime().DeltaTime(), 0.0f, 1.0f);
  engine::Transform& rig = GetTransform();
  const engine::Vec3 position = rig.Position();
  rig.SetPosition(position + (playerMovement->GetTransform().Position() - position) * t);
}

}  // namespace game
