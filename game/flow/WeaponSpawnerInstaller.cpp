/*
 * Feeds the level's weapon spawner to the container; CheckFields reports an unset handle, since
 * InstallBindings dereferences it without testing.
 */
#include "game/flow/WeaponSpawnerInstaller.h"

#include "engine/scene/Container.h"

namespace game {

void WeaponSpawnerInstaller::CheckFields(engine::FieldCheck& check) {
  if (!_weaponsSpawn) check.Fail("_weaponsSpawn", "names no WeaponsSpawn: every level scene binds its own");
}

void WeaponSpawnerInstaller::InstallBindings(engine::Container& container) { container.Bind<WeaponsSpawn>(*_weaponsSpawn); }

}  // namespace game
