#pragma once

#include "engine/scene/Installer.h"
#include "game/services/SoundManager.h"

namespace game {

// Binds the scene's SoundManager as the one instance every component receives.
class SoundManagerInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<SoundManagerInstaller>& f) { f.Field("_soundManager", &SoundManagerInstaller::_soundManager); }

  void CheckFields(engine::FieldCheck& check) override;
  void InstallBindings(engine::Container& container) override;

 private:
  engine::Handle<SoundManager> _soundManager;
};

}  // namespace game
