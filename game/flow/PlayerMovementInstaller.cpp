/*
 * Feeds the level's movement component to the container; CheckFields reports an unset handle
 * because InstallBindings dereferences it without a test of its own.
 */
#include "game/flow/PlayerMovementInstaller.h"

#include "engine/scene/Container.h"

namespace game {

void PlayerMovementInstaller::CheckFields(engine::FieldCheck& check) {
  if (!_playerMovement) check.Fail("_playerMovement", "names no PlayerMovement: every level scene binds its own");
}

void PlayerMovementInstaller::InstallBindings(engine::Container& container) { container.Bind<PlayerMovement>(*_playerMovement); }

}  // namespace game
