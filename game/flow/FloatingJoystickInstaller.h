#pragma once

#include "engine/scene/Installer.h"
#include "engine/ui/FloatingJoystick.h"

namespace game {

// Binds the scene's on-screen joystick as the one instance every component receives.
class FloatingJoystickInstaller : public engine::Installer {
 public:
  static void Describe(engine::Fields<FloatingJoystickInstaller>& f) {
    f.Field("_floatingJoystick", &FloatingJoystickInstaller::_floatingJoystick);
  }

  void CheckFields(engine::FieldCheck& check) override;
  void InstallBindings(engine::Container& container) override;

 private:
  engine::Handle<engine::FloatingJoystick> _floatingJoystick;
};

}  // namespace game
