#pragma once

#include "engine/scene/Component.h"

namespace game {

// A guard's vision cone: the target it sees, and whether the hero is within its view radius.
class FieldOfView : public engine::Component {
 public:
  engine::Transform* GetTarget() const { return nullptr; }
  bool IsPlayerInViewRadius() const { return false; }
};

}  // namespace game
