/*
 * Reports an empty joystick handle as a field fault, because InstallBindings dereferences the
 * handle with no test of its own.
 */
#include "game/flow/FloatingJoystickInstaller.h"

#include "engine/scene/Container.h"

namespace game {

void FloatingJoystickInstaller::CheckFields(engine::FieldCheck& check) {
  if (!_floatingJoystick) check.Fail("_floatingJoystick", "names no FloatingJoystick: every level scene binds its own");
}

void FloatingJoystickInstaller::InstallBindings(engine::Container& container) {
  container.Bind<engine::FloatingJoystick>(*_floatingJoystick);
}

}  // namespace game
