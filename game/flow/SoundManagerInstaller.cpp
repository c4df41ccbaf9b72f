/*
 * Feeds the level's sound manager to the container; CheckFields reports an unset handle, since
 * InstallBindings dereferences it without testing.
 */
#include "game/flow/SoundManagerInstaller.h"

#include "engine/scene/Container.h"

namespace game {

void SoundManagerInstaller::CheckFields(engine::FieldCheck& check) {
  if (!_soundManager) check.Fail("_soundManager", "names no SoundManager: every level scene binds its own");
}

void SoundManagerInstaller::InstallBindings(engine::Container& container) { container.Bind<SoundManager>(*_soundManager); }

}  // namespace game
