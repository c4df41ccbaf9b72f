/*
 * Feeds the level's pool to the container; CheckFields reports an unset handle, which
 * InstallBindings would dereference.
 */
#include "game/flow/PoolInstaller.h"

#include "engine/scene/Container.h"

namespace game {

void PoolInstaller::CheckFields(engine::FieldCheck& check) {
  if (!_pool) check.Fail("_pool", "names no Pool: every level scene binds its own");
}

void PoolInstaller::InstallBindings(engine::Container& container) { container.Bind<Pool>(*_pool); }

}  // namespace game
