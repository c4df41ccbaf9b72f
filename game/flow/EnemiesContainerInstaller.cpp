/*
 * Reports an empty container handle as a field fault, because InstallBindings dereferences the
 * handle with no test of its own.
 */
#include "game/flow/EnemiesContainerInstaller.h"

#include "engine/scene/Container.h"

namespace game {

void EnemiesContainerInstaller::CheckFields(engine::FieldCheck& check) {
  if (!_enemiesContainer) check.Fail("_enemiesContainer", "names no EnemiesContainer: every level scene binds its own");
}

void EnemiesContainerInstaller::InstallBindings(engine::Container& container) { container.Bind<EnemiesContainer>(*_enemiesContainer); }

}  // namespace game
