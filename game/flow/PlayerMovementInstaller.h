#pragma once

#include "engine/scene/Installer.h"
#include "game/player/PlayerMovement.h"

namespace game {

// Binds the scene's PlayerMovement as the one instance every component receives.
class PlayerMovementInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<PlayerMovementInstaller>& f) { f.Field("_playerMovement", &PlayerMovementInstaller::_playerMovement); }

  void CheckFields(engine::FieldCheck& check) override;
  void InstallBindings(engine::Container& container) override;

 private:
  engine::Handle<PlayerMovement> _playerMovement;
};

}  // namespace game
