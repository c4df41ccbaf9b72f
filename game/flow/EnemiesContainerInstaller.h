#pragma once

#include "engine/scene/Installer.h"
#include "game/enemies/EnemiesContainer.h"

namespace game {

// Binds the scene's EnemiesContainer as the one instance every component receives.
class EnemiesContainerInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<EnemiesContainerInstaller>& f) { f.Field("_enemiesContainer", &EnemiesContainerInstaller::_enemiesContainer); }

  void CheckFields(engine::FieldCheck& check) override;
  void InstallBindings(engine::Container& container) override;

 private:
  engine::Handle<EnemiesContainer> _enemiesContainer;
};

}  // namespace game
