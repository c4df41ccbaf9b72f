#pragma once

#include "engine/scene/Installer.h"
#include "game/flow/LevelController.h"

namespace game {

// Binds the scene's LevelController as the one instance every component receives.
class LevelControllerInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<LevelControllerInstaller>& f) { f.Field("_levelController", &LevelControllerInstaller::_levelController); }

  void CheckFields(engine::FieldCheck& check) override;
  void InstallBindings(engine::Container& container) override;

 private:
  engine::Handle<LevelController> _levelController;
};

}  // namespace game
