#pragma once

#include "engine/scene/Installer.h"
#include "game/weapons/WeaponsSpawn.h"

namespace game {

// Binds the scene's WeaponsSpawn as the one instance every component receives.
class WeaponSpawnerInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<WeaponSpawnerInstaller>& f) { f.Field("_weaponsSpawn", &WeaponSpawnerInstaller::_weaponsSpawn); }

  void CheckFields(engine::FieldCheck& check) override;
  void InstallBindings(engine::Container& container) override;

 private:
  engine::Handle<WeaponsSpawn> _weaponsSpawn;
};

}  // namespace game
