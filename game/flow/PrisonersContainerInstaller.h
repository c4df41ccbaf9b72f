#pragma once

#include "engine/scene/Installer.h"
#include "game/level/PrisonersContainer.h"

namespace game {

// Binds the scene's PrisonersContainer as the one instance every component receives.
class PrisonersContainerInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<PrisonersContainerInstaller>& f) { f.Field("_prisonersContainer", &PrisonersContainerInstaller::_prisonersContainer); }

  void CheckFields(engine::FieldCheck& check) override;
  void InstallBindings(engine::Container& container) override;

 private:
  engine::Handle<PrisonersContainer> _prisonersContainer;
};

}  // namespace game
