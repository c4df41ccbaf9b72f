/*
 * Feeds the level's UI manager to the container; CheckFields reports an unset handle, which
 * InstallBindings would otherwise dereference.
 */
#include "game/flow/UIManagerInstaller.h"

#include "engine/scene/Container.h"

namespace game {

void UIManagerInstaller::CheckFields(engine::FieldCheck& check) {
  if (!_uiManager) check.Fail("_uiManager", "names no UIManager: every level scene binds its own");
}

void UIManagerInstaller::InstallBindings(engine::Container& container) { container.Bind<UIManager>(*_uiManager); }

}  // namespace game
