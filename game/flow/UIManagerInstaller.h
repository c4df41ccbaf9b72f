#pragma once

#include "engine/scene/Installer.h"
#include "game/ui/UIManager.h"

namespace game {

// Binds the scene's UIManager as the one instance every component receives.
class UIManagerInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<UIManagerInstaller>& f) { f.Field("_uiManager", &UIManagerInstaller::_uiManager); }

  void CheckFields(engine::FieldCheck& check) override;
  void InstallBindings(engine::Container& container) override;

 private:
  engine::Handle<UIManager> _uiManager;
};

}  // namespace game
