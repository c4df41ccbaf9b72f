#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/FloatingJoystick.h"

namespace game {

class PlayerMovement : public engine::Component {
 public:
  void Construct(engine::FloatingJoystick& floatingJoystick) { _floatingJoystick = &floatingJoystick; }

 private:
  engine::FloatingJoystick* _floatingJoystick = nullptr;
};

}  // namespace game
