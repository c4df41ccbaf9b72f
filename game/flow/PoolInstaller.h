#pragma once

#include "engine/scene/Installer.h"
#include "game/services/Pool.h"

namespace game {

// Binds the scene's Pool as the one instance every component receives.
class PoolInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<PoolInstaller>& f) { f.Field("_pool", &PoolInstaller::_pool); }

  void CheckFields(engine::FieldCheck& check) override;
  void InstallBindings(engine::Container& container) override;

 private:
  engine::Handle<Pool> _pool;
};

}  // namespace game
