/*
 * Reports an empty button handle as a field fault, because InstallBindings dereferences the handle
 * with no test of its own.
 */
#include "game/flow/BuyWeaponButtonInstaller.h"

#include "engine/scene/Container.h"

namespace game {

void BuyWeaponButtonInstaller::CheckFields(engine::FieldCheck& check) {
  if (!_buyWeaponButton) check.Fail("_buyWeaponButton", "names no BuyWeaponButton: every level scene binds its own");
}

void BuyWeaponButtonInstaller::InstallBindings(engine::Container& container) { container.Bind<BuyWeaponButton>(*_buyWeaponButton); }

}  // namespace game
