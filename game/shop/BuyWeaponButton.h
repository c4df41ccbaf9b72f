#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class BuyWeaponButton : public engine::Component {
 public:
  engine::Event<> OnWeaponUpgraded;
};

}  // namespace game
