#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/physics/ContactListener.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace game {

class PlayerAnimations;
class PlayerDisguise;
class PlayerMovement;

// A hiding spot: the hero stepping into its trigger vanishes, its footsteps go quiet, and the
// spot's own materials blend toward the hero's main colour until the hero steps out.
class ChangeMaterialObjects : public engine::Component, public engine::ContactListener {
 public:
  static void Describe(engine::Fields<ChangeMaterialObjects>& f) {
    f.Field("_meshRenderers", &ChangeMaterialObjects::_meshRenderers)
        .Field("_colorChangeSpeed", &ChangeMaterialObjects::_colorChangeSpeed);
  }

  void Construct(PlayerMovement& playerMovement);

  // For colliders whose own object carries the hero's PlayerDisguise.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Hide(PlayerDisguise& disguise);
  void Leave(PlayerDisguise& disguise);

  engine::Routine SwitchColor(engine::Color color);
  engine::Routine ResetColor();
  void SetBlend(float blend);

  engine::Color _colorToChange;
  std::vector<engine::Handle<engine::MeshRenderer>> _meshRenderers;
  float _colorChangeSpeed = 1.0f;
  engine::Handle<PlayerAnimations> _playerMovement;
};

}  // namespace game
