/*
 * Reports an empty controller handle as a field fault, because InstallBindings dereferences the
 * handle with no test of its own.
 */
#include "game/flow/LevelControllerInstaller.h"

#include "engine/scene/Container.h"

namespace game {

void LevelControllerInstaller::CheckFields(engine::FieldCheck& check) {
  if (!_levelController) check.Fail("_levelController", "names no LevelController: every level scene binds its own");
}

void LevelControllerInstaller::InstallBindings(engine::Container& container) { container.Bind<LevelController>(*_levelController); }

}  // namespace game
