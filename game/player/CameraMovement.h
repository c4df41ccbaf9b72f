#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/player/PlayerMovement.h"

namespace game {

// Makes the camera rig follow the hero, easing toward it every frame after everything moved.
class CameraMovement : public engine::Component {
 public:
  static void Describe(engine::Fields<CameraMovement>& f) { f.Field("_lerpSpeed", &CameraMovement::_lerpSpeed); }

  void Construct(PlayerMovement& playerMovement) { _playerMovement = engine::HandleTo(&playerMovement); }

  void OnLateUpdate() override;

 private:
  engine::Handle<PlayerMovement> _playerMovement;
  float _lerpSpeed = 5.0f;
};

}  // namespace game
