#pragma once

#include "engine/scene/Installer.h"
#include "game/shop/BuyWeaponButton.h"

namespace game {

// Binds the scene's BuyWeaponButton as the one instance every component receives.
class BuyWeaponButtonInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<BuyWeaponButtonInstaller>& f) { f.Field("_buyWeaponButton", &BuyWeaponButtonInstaller::_buyWeaponButton); }

  void CheckFields(engine::FieldCheck& check) override;
  void InstallBindings(engine::Container& container) override;

 private:
  engine::Handle<BuyWeaponButton> _buyWeaponButton;
};

}  // namespace game
