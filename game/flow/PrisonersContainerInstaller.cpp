/*
 * Feeds the level's prisoners container to the dependency container; CheckFields reports an unset
 * handle, since InstallBindings dereferences it as it is.
 */
#include "game/flow/PrisonersContainerInstaller.h"

#include "engine/scene/Container.h"

namespace game {

void PrisonersContainerInstaller::CheckFields(engine::FieldCheck& check) {
  if (!_prisonersContainer) check.Fail("_prisonersContainer", "names no PrisonersContainer: every level scene binds its own");
}

void PrisonersContainerInstaller::InstallBindings(engine::Container& container) { container.Bind<PrisonersContainer>(*_prisonersContainer); }

}  // namespace game
